// The 64-byte header of a VOP file, decoded field by field.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "writer/vop_layout.hpp"

namespace vor2vop {

struct vop_header {
    std::array<std::uint8_t, 20> song_name{};
    std::array<std::uint8_t, 8> tracker_name{};
    std::uint32_t first_pattern_size = 0;
    std::uint16_t pattern_table_para = 0;
    std::uint16_t instrument_table_para = 0;
    std::uint16_t order_block_para = 0;
    std::uint8_t tempo = 0;
    std::uint16_t pattern_count = 0;
    std::uint16_t instrument_count = 0;
    std::uint16_t order_count = 0;
};

// Further header offsets (the table paragraphs, counts and signature are in
// vop_layout.hpp).
inline constexpr std::uint32_t vop_tempo_at = 43;
inline constexpr std::uint32_t vop_instrument_table_para_at = 34;
inline constexpr std::uint32_t vop_order_block_para_at = 36;
inline constexpr std::uint32_t vop_instrument_count_at = 50;
inline constexpr std::uint32_t vop_order_count_at = 52;

// Largest file the format can describe: a last block of 65535 bytes that
// begins at the last paragraph a 16-bit number reaches.
inline constexpr std::size_t vop_max_file_bytes = 16 * std::size_t{vop_max_paragraph} + vop_max_block_bytes;

vop_header decode_header(std::span<const std::uint8_t, vop_header_bytes> bytes);

// Where the writer puts each fixed block for the given counts.
struct vop_fixed_layout {
    std::uint32_t instrument_table_para = 0;
    std::uint32_t order_block_para = 0;
    std::uint32_t records_para = 0;
    std::uint32_t first_pattern_para = 0;  // just past the records area
};

vop_fixed_layout fixed_layout(std::uint32_t pattern_count, std::uint32_t instrument_count,
                              std::uint32_t order_count);

inline constexpr std::uint32_t order_block_bytes(std::uint32_t order_count) {
    return vop_order_prefix_bytes + 5 * order_count;
}

}  // namespace vor2vop
