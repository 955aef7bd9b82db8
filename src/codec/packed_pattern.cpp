#include "codec/packed_pattern.hpp"

#include <bit>
#include <cstring>

#include "base/little_endian.hpp"

namespace vor2vop {

namespace {

// The groups of a cell that differ from the empty cell, as the flag bits 5 to 7
// (0 when the cell is empty). The first four fields are compared as one word
// against note 255, instrument 0, volume 255, command 0; compilers load the
// word in one go.
std::uint8_t cell_groups(const cell& c) {
    const std::uint32_t first_four =
        static_cast<std::uint32_t>(c.note) | (static_cast<std::uint32_t>(c.instrument) << 8) |
        (static_cast<std::uint32_t>(c.volume) << 16) | (static_cast<std::uint32_t>(c.command) << 24);
    const std::uint32_t changed = first_four ^ 0x00FF00FFu;
    const bool note_group = (changed & 0x0000FFFFu) != 0;
    const bool volume = (changed & 0x00FF0000u) != 0;
    const bool command_group = ((changed >> 24) | c.info) != 0;
    return static_cast<std::uint8_t>((note_group ? note_group_flag : 0) | (volume ? volume_flag : 0) |
                                     (command_group ? command_group_flag : 0));
}

// The longest a row can be: every channel with all three groups, and its end.
constexpr std::size_t longest_row = grid_channels * largest_packed_record + 1;

// Bit ch set when channel ch has a non-empty cell in some row. A channel's 64
// cells lie together, so one comparison with an empty channel settles it; the
// row walks then look only at the channels in use (a converted song uses 4 of
// the 32). One comparison of the whole grid, and after each channel in use one
// of all the channels above it, end the search early when the rest is empty, as
// the top 28 channels of a converted song are.
std::uint32_t channels_in_use(const cell_grid& grid) {
    constexpr std::size_t channel_bytes = grid_rows * sizeof(cell);
    const auto empty_from = [&](std::size_t channel, std::size_t count) {
        const std::size_t first = grid_index(channel, 0);
        return std::memcmp(&grid[first], &empty_pattern_grid[first], count * channel_bytes) == 0;
    };
    std::uint32_t used = 0;
    if (empty_from(0, grid_channels)) return used;
    for (std::size_t channel = 0; channel < grid_channels; ++channel) {
        if (empty_from(channel, 1)) continue;
        used |= std::uint32_t{1} << channel;
        const std::size_t above = grid_channels - channel - 1;
        if (above > 1 && empty_from(channel + 1, above)) break;
    }
    return used;
}

// Bytes of one row: its records and its end.
std::size_t row_length(const cell* row_start, std::uint32_t used) {
    std::size_t length = 1;
    for (; used != 0; used &= used - 1) {
        const auto channel = static_cast<std::size_t>(std::countr_zero(used));
        const std::uint8_t groups = cell_groups(row_start[channel * grid_rows]);
        length += groups != 0 ? packed_record_length(groups) : 0;
    }
    return length;
}

// Stores the record of a cell whose flag is given and returns its length.
std::size_t put_record(std::uint8_t* at, const cell& c, std::uint8_t flag) {
    at[0] = flag;
    if ((flag & all_groups) == all_groups) {
        // The fields go in the cell's own order, so a full record is the cell.
        std::memcpy(at + 1, &c, sizeof c);
        return 1 + sizeof c;
    }
    std::size_t length = 1;
    if (flag & note_group_flag) {
        at[length++] = c.note;
        at[length++] = c.instrument;
    }
    if (flag & volume_flag) at[length++] = c.volume;
    if (flag & command_group_flag) {
        at[length++] = c.command;
        at[length++] = c.info;
    }
    return length;
}

}  // namespace

std::uint16_t pack_pattern(const cell_grid& grid, std::span<std::uint8_t> out) {
    if (out.size() < packed_length_bytes) return 0;
    const std::uint32_t used = channels_in_use(grid);
    std::uint8_t* const start = out.data();
    std::uint8_t* const end = start + out.size();
    std::uint8_t* at = start + packed_length_bytes;
    for (std::size_t row = 0; row < grid_rows; ++row) {
        const cell* row_start = &grid[grid_index(0, row)];
        // Near the end of a short buffer, make sure the whole row fits first.
        const auto room = static_cast<std::size_t>(end - at);
        if (room < longest_row && room < row_length(row_start, used)) return 0;
        // Channels in ascending order, each cell of the row once.
        for (std::uint32_t left = used; left != 0; left &= left - 1) {
            const auto channel = static_cast<std::size_t>(std::countr_zero(left));
            const cell& c = row_start[channel * grid_rows];
            const std::uint8_t groups = cell_groups(c);
            if (groups != 0) at += put_record(at, c, static_cast<std::uint8_t>(groups | channel));
        }
        *at++ = row_end;
    }
    const auto total = static_cast<std::uint16_t>(at - start);
    store_u16(out, total);
    return total;
}

std::uint16_t packed_size(const cell_grid& grid) {
    const std::uint32_t used = channels_in_use(grid);
    std::size_t total = packed_length_bytes;
    for (std::size_t row = 0; row < grid_rows; ++row) total += row_length(&grid[grid_index(0, row)], used);
    return static_cast<std::uint16_t>(total);
}

std::uint32_t unpack_pattern(std::span<const std::uint8_t> packed, cell_grid& grid) {
    grid = empty_pattern_grid;
    const bool whole = for_each_record(packed, [&](std::size_t row, std::uint8_t flag, const std::uint8_t* fields) {
        apply_record(grid[grid_index(flag & channel_mask, row)], flag, fields);
    });
    return whole ? unpacked_grid_bytes : 0;
}

}  // namespace vor2vop
