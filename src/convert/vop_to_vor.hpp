// The way back: a VOP file turned into a VOR song.
#pragma once

#include "io/input.hpp"
#include "io/output_target.hpp"
#include "vor2vop/messages.hpp"
#include "vor2vop/results.hpp"

namespace vor2vop {

// Reads the VOP file from source (the strict check, the song, its VOR
// content) and writes the VOR song to target, with the progress texts, the
// warnings of what the VOR form changes and one error on failure on sink. A
// file source is read but for its samples' insides where it can be, and
// their bytes are then copied from the file into the output.
conversion_result convert_vop_to_vor(const input& source, output_target& target, message_sink& sink);

}  // namespace vor2vop
