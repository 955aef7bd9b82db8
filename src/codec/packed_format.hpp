// The packed pattern as the song keeps it and the VOP file stores it, each
// fact stated once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vor2vop {

// The packed pattern: a u16 total length, then 64 rows, each its channel
// records and a byte 0. A record is a flag byte (bits 0-4 the channel, 0x20:
// note and instrument follow, 0x40: volume, 0x80: command and info) and the
// fields of the groups it names, in that order.
inline constexpr std::size_t packed_length_bytes = 2;
inline constexpr std::uint8_t row_end = 0;
inline constexpr std::uint8_t note_group_flag = 0x20;
inline constexpr std::uint8_t volume_flag = 0x40;
inline constexpr std::uint8_t command_group_flag = 0x80;
inline constexpr std::uint8_t channel_mask = 0x1F;

// Bytes of the record that a flag byte begins: the flag, then 2, 1 and 2
// bytes for the groups it names.
constexpr std::size_t packed_record_length(std::uint8_t flag) {
    constexpr std::array<std::uint8_t, 8> by_groups = {1, 3, 2, 4, 3, 5, 4, 6};
    return by_groups[flag >> 5];
}
inline constexpr std::size_t largest_packed_record = packed_record_length(0xFF);

}  // namespace vor2vop
