#include "codec/packed_pattern.hpp"

#include "song/little_endian.hpp"

namespace vor2vop {

namespace {

// The flag byte of a cell, or 0 when the cell is empty and takes no record.
std::uint8_t record_flag(const cell& c, std::size_t channel) {
    std::uint8_t groups = 0;
    if (c.note != empty_cell.note || c.instrument != empty_cell.instrument) groups |= note_group_flag;
    if (c.volume != empty_cell.volume) groups |= volume_flag;
    if (c.command != empty_cell.command || c.info != empty_cell.info) groups |= command_group_flag;
    return groups == 0 ? 0 : static_cast<std::uint8_t>(groups | channel);
}

std::size_t record_length(std::uint8_t flag) {
    std::size_t length = 1;
    if (flag & note_group_flag) length += 2;
    if (flag & volume_flag) length += 1;
    if (flag & command_group_flag) length += 2;
    return length;
}

}  // namespace

std::uint16_t pack_pattern(const cell_grid& grid, std::span<std::uint8_t> out) {
    std::size_t at = 2;
    if (out.size() < at) return 0;
    for (std::size_t row = 0; row < grid_rows; ++row) {
        for (std::size_t channel = 0; channel < grid_channels; ++channel) {
            const cell& c = grid[grid_index(channel, row)];
            const std::uint8_t flag = record_flag(c, channel);
            if (flag == 0) continue;
            if (out.size() - at < record_length(flag)) return 0;
            out[at++] = flag;
            if (flag & note_group_flag) {
                out[at++] = c.note;
                out[at++] = c.instrument;
            }
            if (flag & volume_flag) out[at++] = c.volume;
            if (flag & command_group_flag) {
                out[at++] = c.command;
                out[at++] = c.info;
            }
        }
        if (at == out.size()) return 0;
        out[at++] = 0;
    }
    const auto total = static_cast<std::uint16_t>(at);
    store_u16(out, total);
    return total;
}

std::uint16_t packed_size(const cell_grid& grid) {
    std::size_t total = 2;
    for (std::size_t row = 0; row < grid_rows; ++row) {
        for (std::size_t channel = 0; channel < grid_channels; ++channel) {
            const std::uint8_t flag = record_flag(grid[grid_index(channel, row)], channel);
            if (flag != 0) total += record_length(flag);
        }
        total += 1;
    }
    return static_cast<std::uint16_t>(total);
}

std::uint32_t unpack_pattern(std::span<const std::uint8_t> packed, cell_grid& grid) {
    grid.fill(empty_cell);
    if (packed.size() < 2) return 0;
    std::size_t at = 2;
    std::size_t row = 0;
    while (at < packed.size()) {
        const std::uint8_t flag = packed[at++];
        if (flag == 0) {
            if (++row == grid_rows) return unpacked_grid_bytes;
            continue;
        }
        if (packed.size() - (at - 1) < record_length(flag)) return 0;
        cell& c = grid[grid_index(flag & channel_mask, row)];
        if (flag & note_group_flag) {
            c.note = packed[at++];
            c.instrument = packed[at++];
        }
        if (flag & volume_flag) c.volume = packed[at++];
        if (flag & command_group_flag) {
            c.command = packed[at++];
            c.info = packed[at++];
        }
    }
    return 0;
}

}  // namespace vor2vop
