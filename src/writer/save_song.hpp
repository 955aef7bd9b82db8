// Writing the song as a VOP file.
#pragma once

#include <string>

#include "io/console.hpp"
#include "song/song.hpp"

namespace vor2vop {

inline constexpr int save_ok = 0;
inline constexpr int save_failed = 1;

// Writes s to path, front to back in one pass. The file appears whole or not
// at all: on any failure the result is save_failed, a diagnostic goes to
// out.complain, and an existing file at path is untouched. A song the format
// can't hold is refused before any file is created. Prints nothing on
// standard output.
int save_song(const song& s, const std::string& path, console& out);

}  // namespace vor2vop
