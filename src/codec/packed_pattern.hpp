// The packed pattern codec: a grid of cells into the packed form that the
// song keeps and the VOP file stores (see format/vop_format.hpp), and back. A
// record stores the groups of a cell that differ from the empty cell.
#pragma once

#include <cstdint>
#include <span>

#include "format/vop_format.hpp"
#include "vor2vop/song.hpp"

namespace vor2vop {

inline constexpr std::size_t largest_packed_pattern =
    packed_length_bytes + grid_rows * (grid_channels * largest_packed_record + 1);
inline constexpr std::uint32_t unpacked_grid_bytes = grid_cell_count * 5;

// Packs the grid into out and returns the total length, also stored in out's
// first two bytes. Returns 0 and writes nothing past out's end when out is too
// small for this grid (largest_packed_pattern bytes always suffice).
[[nodiscard]] std::uint16_t pack_pattern(const cell_grid& grid, std::span<std::uint8_t> out);

// The length pack_pattern would return for the grid, given room enough.
[[nodiscard]] std::uint16_t packed_size(const cell_grid& grid);

// Rebuilds the grid from a packed pattern, reading nothing outside packed.
// Every cell is preset to empty; returns 10240 once 64 row ends were read, or
// 0 when packed ran out first (the grid then holds the rows read so far).
[[nodiscard]] std::uint32_t unpack_pattern(std::span<const std::uint8_t> packed, cell_grid& grid);

}  // namespace vor2vop
