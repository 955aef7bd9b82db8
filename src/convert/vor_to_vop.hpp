// The conversion of a VOR song into a VOP file.
#pragma once

#include "io/input.hpp"
#include "io/output_target.hpp"
#include "vor2vop/messages.hpp"
#include "vor2vop/results.hpp"

namespace vor2vop {

// Reads the song from source and writes its VOP file to target, with the
// progress texts, the reader's warnings and one error on failure on sink.
// The reader's workspace comes first: without its packing buffer the run
// ends as a load_error before anything is printed.
conversion_result convert_vor_to_vop(const input& source, output_target& target, message_sink& sink);

}  // namespace vor2vop
