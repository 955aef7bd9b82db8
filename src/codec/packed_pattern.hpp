// The packed pattern codec: a grid of cells into the packed form that the
// song keeps and the VOP file stores (codec/packed_format.hpp), and back. A
// record stores the groups of a cell that differ from the empty cell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "codec/packed_format.hpp"
#include "vor2vop/song.hpp"

namespace vor2vop {

inline constexpr std::size_t largest_packed_pattern =
    packed_length_bytes + grid_rows * (grid_channels * largest_packed_record + 1);
inline constexpr std::uint32_t unpacked_grid_bytes = grid_cell_count * 5;
// The flag bits of a record that carries every field of its cell.
inline constexpr std::uint8_t all_groups = note_group_flag | volume_flag | command_group_flag;

// Packs the grid into out and returns the total length, also stored in out's
// first two bytes. Returns 0 and writes nothing past out's end when out is too
// small for this grid (largest_packed_pattern bytes always suffice).
[[nodiscard]] std::uint16_t pack_pattern(const cell_grid& grid, std::span<std::uint8_t> out);

// The length pack_pattern would return for the grid, given room enough.
[[nodiscard]] std::uint16_t packed_size(const cell_grid& grid);

// Lays the fields of a record over c: those of the groups its flag names,
// taken from fields in their order (packed_record_length(flag) - 1 bytes).
inline void apply_record(cell& c, std::uint8_t flag, const std::uint8_t* fields) {
    if ((flag & all_groups) == all_groups) {
        // A full record carries the cell's bytes in the cell's order.
        static_assert(sizeof(cell) == 5, "a cell is five bytes, one per field");
        std::memcpy(&c, fields, sizeof c);
        return;
    }
    if (flag & note_group_flag) {
        c.note = *fields++;
        c.instrument = *fields++;
    }
    if (flag & volume_flag) c.volume = *fields++;
    if (flag & command_group_flag) {
        c.command = fields[0];
        c.info = fields[1];
    }
}

// Calls record(row, flag, fields) for each record of a packed pattern in its
// order, fields pointing at the bytes behind the flag; reads nothing outside
// packed. Returns true once 64 row ends were read, false when packed ran out
// first (a record cut short is not passed on).
template <typename Record>
bool for_each_record(std::span<const std::uint8_t> packed, Record&& record) {
    if (packed.size() < packed_length_bytes) return false;
    std::size_t at = packed_length_bytes;
    std::size_t row = 0;
    while (at < packed.size()) {
        const std::uint8_t flag = packed[at];
        if (flag == row_end) {
            ++at;
            if (++row == grid_rows) return true;
            continue;
        }
        const std::size_t length = packed_record_length(flag);
        if (packed.size() - at < length) return false;
        record(row, flag, packed.data() + at + 1);
        at += length;
    }
    return false;
}

// Rebuilds the grid from a packed pattern, reading nothing outside packed.
// Every cell is preset to empty; returns 10240 once 64 row ends were read, or
// 0 when packed ran out first (the grid then holds the rows read so far).
[[nodiscard]] std::uint32_t unpack_pattern(std::span<const std::uint8_t> packed, cell_grid& grid);

}  // namespace vor2vop
