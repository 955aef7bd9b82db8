// Writing the song as a VOP file.
#pragma once

#include "io/output_target.hpp"
#include "vor2vop/messages.hpp"
#include "vor2vop/song.hpp"

namespace vor2vop {

// Writes s to target, front to back in one pass. A song the format can't
// hold is refused, with a diagnostic on out.complain naming the target,
// before the target is begun; any other failure is the target's, which says
// so. True when the file is complete and in place. Prints nothing on
// standard output.
[[nodiscard]] bool save_song(const song& s, output_target& target, message_sink& out);

}  // namespace vor2vop
