// Reading one VOR song into the song model.
#pragma once

#include <string>

#include "io/console.hpp"
#include "song/song.hpp"

namespace vor2vop {

// Results of load_song.
inline constexpr int load_ok = 0;
inline constexpr int load_failed = -1;            // can't open or read, or out of memory
inline constexpr int load_not_vor = -2;           // type or version byte is not 2
inline constexpr int load_truncated_header = -3;  // ends before the end of the order list
inline constexpr int load_too_many_patterns = -4; // more patterns than the song holds

// Reads the file at path into s, which must be in its initial state with its
// scratch buffer allocated. Standard output gets only the out-of-memory texts;
// problems and warnings go to out.complain with path as the subject.
[[nodiscard]] int load_song(song& s, const std::string& path, console& out);

// Test seam: when set, called with the path after the sequential pass has
// closed the file and before the sample pass opens it again, so that a test
// can change the file there.
using between_passes_hook = void (*)(const std::string& path);
void set_between_passes_hook(between_passes_hook hook);

}  // namespace vor2vop
