// The VOP file layout: a 64-byte header that locates every block by paragraph
// number, then the pointer tables, the order block, the instrument records,
// the pattern blocks and the sample blocks, each on a paragraph boundary.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "song/song.hpp"

namespace vor2vop {

inline constexpr std::uint32_t vop_header_bytes = 64;
inline constexpr std::uint32_t vop_pattern_table_para = 4;
inline constexpr std::uint32_t vop_record_paras = 5;  // 80 bytes a record
inline constexpr std::uint32_t vop_order_prefix_bytes = 32;
// Paragraph numbers are 16 bits, and so are block lengths in the player.
inline constexpr std::uint32_t vop_max_paragraph = 0xFFFF;
inline constexpr std::uint32_t vop_max_block_bytes = 0xFFFF;
inline constexpr std::array<std::uint8_t, 4> vop_signature = {'B', 'O', 'L', 'K'};

// Header field offsets.
inline constexpr std::uint32_t vop_first_pattern_size_at = 28;
inline constexpr std::uint32_t vop_table_paras_at = 32;
inline constexpr std::uint32_t vop_counts_at = 48;
inline constexpr std::uint32_t vop_signature_at = 60;

// The three counts, each looking down from the top of its table and never
// examining entry 0, so entry 0 is always written.
std::uint16_t count_patterns(const song& s);
std::uint16_t count_instruments(const song& s);
std::uint16_t count_orders(const song& s);

inline constexpr std::uint32_t paragraphs_for(std::uint32_t bytes) { return (bytes + 15) / 16; }

// Where every block of one song's VOP file lies. It is decided from the song
// alone, before any file is created, so that a song that does not fit is
// refused without a byte written.
struct vop_layout {
    std::uint16_t pattern_count = 0;
    std::uint16_t instrument_count = 0;
    std::uint16_t order_count = 0;
    std::uint32_t first_pattern_size = 0;
    std::uint16_t pattern_table_para = 0;
    std::uint16_t instrument_table_para = 0;
    std::uint16_t order_block_para = 0;
    std::uint16_t records_para = 0;
    // The paragraph of each pattern block, and of the sample block of each
    // record of type 1 (0 for other records).
    std::array<std::uint16_t, pattern_capacity> pattern_paras{};
    std::array<std::uint16_t, instrument_capacity> sample_paras{};
    // The header, the pointer tables, the order block and the records: the
    // part of the file composed in memory. Always whole paragraphs.
    std::uint32_t front_bytes = 0;
    std::uint32_t file_bytes = 0;
};

struct layout_result {
    vop_layout layout;
    // Empty when the song fits; otherwise why it can't be written: a block
    // that would begin where no 16-bit paragraph number reaches, a block of
    // 64 KiB or more, or a buffer shorter than the song says it is.
    std::string problem;
};

layout_result plan_layout(const song& s);

}  // namespace vor2vop
