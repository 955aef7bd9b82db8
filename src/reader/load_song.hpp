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

// Byte offsets and sizes of the fixed part of a VOR file.
inline constexpr std::size_t vor_instrument_table_at = 48;
inline constexpr std::size_t vor_instrument_count = 31;
inline constexpr std::size_t vor_instrument_entry_bytes = 32;
inline constexpr std::size_t vor_order_list_at = 1040;
inline constexpr std::size_t vor_order_list_bytes = 128;
inline constexpr std::size_t vor_patterns_at = 1168;
inline constexpr std::size_t vor_pattern_bytes = 1024;
inline constexpr std::size_t vor_channels = 4;
// Source cell values that mean "nothing here".
inline constexpr std::uint8_t vor_no_note = 254;
inline constexpr std::uint8_t vor_no_volume = 65;

// Reads the file at path into s, which must be in its initial state with its
// scratch buffer allocated. Standard output gets only the out-of-memory texts;
// problems and warnings go to out.complain with path as the subject.
int load_song(song& s, const std::string& path, console& out);

// The first of load_song's two passes: opens path, reads the fixed part and
// the patterns, and closes it again. read_samples (read_samples.hpp) is the
// second.
int read_sequential_pass(song& s, const std::string& path, console& out);

}  // namespace vor2vop
