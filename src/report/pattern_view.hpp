// A pattern as a tracker shows it: one line per row, one column per channel
// that the pattern uses, with note, instrument, volume, command and info.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "vor2vop/song.hpp"

namespace vor2vop {

// One cell, 15 characters for the values a VOR song gives: note (its
// note_name), instrument (decimal), volume (decimal), command (hexadecimal)
// and info (two hexadecimal digits), empty fields as dots: "C-4 01  48 1 06",
// "... .. ... . ..".
std::string cell_text(const cell& c);

// Pattern j of s, header line and 64 row lines, each ending in a newline;
// one line when the pattern is absent or its packed bytes end before the
// 64th row.
std::string pattern_view(const song& s, std::size_t j);

}  // namespace vor2vop
