// Writing the song as a VOP file.
#pragma once

#include <cstdint>
#include <string>

#include "io/console.hpp"
#include "song/song.hpp"
#include "writer/output_file.hpp"

namespace vor2vop {

inline constexpr int save_ok = 0;
inline constexpr int save_failed = 1;

// Writes s to path. The file appears whole or not at all: on any failure
// (including a song too large for the format) the result is save_failed, a
// diagnostic goes to out.complain, and an existing file at path is untouched.
// Prints nothing on standard output.
int save_song(const song& s, const std::string& path, console& out);

// Writes zero filler up to the next paragraph boundary and returns the
// paragraph reached (not cut to 16 bits, so callers can check the limit).
std::uint32_t pad_to_paragraph(output_file& file);

}  // namespace vor2vop
