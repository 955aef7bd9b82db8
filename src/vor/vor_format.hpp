// The VOR file, each fact stated once. A fixed part of 1168 bytes (header,
// 31 instrument entries, the order list), then the patterns back to back;
// sample data lies wherever the instrument entries point, by paragraph.
// 16-bit fields are little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "song/vor_limits.hpp"
#include "vor2vop/paragraph.hpp"
#include "vor2vop/results.hpp"
#include "vor2vop/song.hpp"

namespace vor2vop {

// The header.
inline constexpr std::size_t vor_header_bytes = 48;
inline constexpr std::size_t vor_song_name_at = 0;                                      // song_name_bytes
inline constexpr std::size_t vor_tracker_name_at = vor_song_name_at + song_name_bytes;  // tracker_name_bytes
inline constexpr std::size_t vor_type_at = 29;
inline constexpr std::size_t vor_version_at = 30;
inline constexpr std::size_t vor_tempo_at = 32;
inline constexpr std::size_t vor_pattern_count_at = 33;
inline constexpr std::uint8_t vor_type = 2;     // the only type byte read
inline constexpr std::uint8_t vor_version = 2;  // the only version byte read
// The other header bytes (28, 31, 34 to 47) are never read; written as zero.

// The instrument table: one entry per instrument (vor_instrument_count),
// right behind the header.
inline constexpr std::size_t vor_instrument_table_at = vor_header_bytes;
inline constexpr std::size_t vor_instrument_entry_bytes = 32;

inline constexpr std::size_t vor_entry_name_at = 0;  // 13 bytes
inline constexpr std::size_t vor_entry_disk_at = 13;
inline constexpr std::size_t vor_entry_data_para_at = 14;   // u16: the sample's paragraph
inline constexpr std::size_t vor_entry_length_at = 16;      // u16
inline constexpr std::size_t vor_entry_loop_start_at = 18;  // u16
inline constexpr std::size_t vor_entry_loop_end_at = 20;    // u16
inline constexpr std::size_t vor_entry_volume_at = 22;
inline constexpr std::size_t vor_entry_speed_at = 24;  // u16
// The entry's numbers have 16 bits; a loop end of vor_no_loop means none
// (song/vor_limits.hpp).
// Bytes 23 and 26 to 31 are never read, nor is any byte of an entry whose
// length or data paragraph is 0: an empty entry is written as 32 zeros.

// Sample data lies at a 16-bit data paragraph: it begins below this one.
inline constexpr std::uint32_t vor_paragraph_limit = 0x10000;

// The order list: one pattern number a byte.
inline constexpr std::size_t vor_order_list_at =
    vor_instrument_table_at + vor_instrument_count * vor_instrument_entry_bytes;
inline constexpr std::size_t vor_order_list_bytes = vor_order_entries;  // vor_no_order for none

// The patterns: 64 rows of vor_channels channels, a 4-byte cell each, row
// after row.
inline constexpr std::size_t vor_patterns_at = vor_order_list_at + vor_order_list_bytes;
inline constexpr std::size_t vor_rows = 64;
inline constexpr std::size_t vor_cell_bytes = 4;
static_assert(vor_pattern_bytes == vor_rows * vor_channels * vor_cell_bytes);  // public: vor2vop/results.hpp

// The cell: b0 the note; b1 bits 7-3 the instrument and bits 2-0 volume bits
// 2-0; b2 bits 7-4 volume bits 6-3 and bits 3-0 the command; b3 the info.
// So instrument = b1 >> 3, volume = (b1 & 0x07) | ((b2 >> 1) & 0xF8) and
// command = b2 & 0x0F; the mask 0xF8 (vor_volume_high_mask) keeps bit 7
// too, which a byte past the end of the file (all bits set) fills.
inline constexpr int vor_instrument_shift = 3;
inline constexpr int vor_volume_low_mask = 0x07;
inline constexpr int vor_volume_high_shift = 1;
inline constexpr int vor_command_mask = 0x0F;
inline constexpr int vor_volume_high_bits = 0xF0;    // where b2 holds volume bits 6-3
inline constexpr std::uint8_t vor_empty_note = 255;  // no note, as written
// The values a cell gives (notes, volumes, instruments, commands):
// song/vor_limits.hpp.

// The four bytes of a cell whose fields are within the limits above (the
// volume 0 to 127, vor_no_volume for none).
constexpr std::array<std::uint8_t, vor_cell_bytes> encode_vor_cell(std::uint8_t note, std::uint8_t instrument,
                                                                   std::uint8_t volume, std::uint8_t command,
                                                                   std::uint8_t info) {
    return {note, static_cast<std::uint8_t>((instrument << vor_instrument_shift) | (volume & vor_volume_low_mask)),
            static_cast<std::uint8_t>(((volume << vor_volume_high_shift) & vor_volume_high_bits) |
                                      (command & vor_command_mask)),
            info};
}

static_assert(vor_patterns_at == 1168, "the fixed part is 1168 bytes");
static_assert(vor_pattern_bytes == 1024, "a pattern is 1024 bytes");

}  // namespace vor2vop
