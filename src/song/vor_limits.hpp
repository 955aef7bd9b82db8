// What a song read from a VOR file can hold, whatever the file: the sizes
// of its tables and the ranges of the values the reader gives. The VOR
// format states them (vor/vor_format.hpp builds on them); the VOP check
// holds a file to them, since the converter writes only such songs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vor2vop {

inline constexpr std::size_t vor_channels = 4;
inline constexpr std::size_t vor_instrument_count = 31;
inline constexpr std::size_t vor_order_entries = 128;
inline constexpr std::uint8_t vor_no_order = 99;  // the order entry that holds no pattern

// A cell's fields: note 254 reads like the song's 255; volume 0 to 127, or
// 65 for none (read as the song's 255); where the file ended inside a cell,
// the volume has all the bits of vor_volume_high_mask set (248 and up).
inline constexpr std::uint8_t vor_no_note = 254;
inline constexpr std::uint8_t vor_no_volume = 65;
inline constexpr std::uint8_t vor_largest_volume = 127;
inline constexpr int vor_volume_high_mask = 0xF8;
inline constexpr std::uint8_t vor_largest_instrument = 31;
inline constexpr std::uint8_t vor_largest_command = 15;

// An instrument entry's numbers have 16 bits; a loop end of vor_no_loop
// means the sample does not loop.
inline constexpr std::uint32_t vor_largest_field = 0xFFFF;
inline constexpr std::uint16_t vor_no_loop = 0xFFFF;

}  // namespace vor2vop
