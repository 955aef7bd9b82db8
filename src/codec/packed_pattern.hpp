// The packed pattern format: a u16 total length, then 64 rows of channel
// records, each row ended by a byte 0. A record is a flag byte (bits 0-4 the
// channel; 0x20 note and instrument follow, 0x40 volume, 0x80 command and info)
// and the fields of the groups that differ from the empty cell.
#pragma once

#include <cstdint>
#include <span>

#include "song/song.hpp"

namespace vor2vop {

inline constexpr std::uint8_t note_group_flag = 0x20;
inline constexpr std::uint8_t volume_flag = 0x40;
inline constexpr std::uint8_t command_group_flag = 0x80;
inline constexpr std::uint8_t channel_mask = 0x1F;

inline constexpr std::size_t largest_packed_pattern = 2 + grid_rows * (grid_channels * 6 + 1);
inline constexpr std::uint32_t unpacked_grid_bytes = grid_cell_count * 5;

// Packs the grid into out and returns the total length, also stored in out's
// first two bytes. Returns 0 and writes nothing past out's end when out is too
// small for this grid (largest_packed_pattern bytes always suffice).
std::uint16_t pack_pattern(const cell_grid& grid, std::span<std::uint8_t> out);

// The length pack_pattern would return for the grid, given room enough.
std::uint16_t packed_size(const cell_grid& grid);

// Rebuilds the grid from a packed pattern, reading nothing outside packed.
// Every cell is preset to empty; returns 10240 once 64 row ends were read, or
// 0 when packed ran out first (the grid then holds the rows read so far).
std::uint32_t unpack_pattern(std::span<const std::uint8_t> packed, cell_grid& grid);

}  // namespace vor2vop
