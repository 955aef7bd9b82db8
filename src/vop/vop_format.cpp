/*
 * Encodes the VOP header and computes where the blocks ahead of the patterns go. Both are plain
 * functions of their arguments and refuse nothing, so counts and paragraphs must be in range
 * beforehand.
 */
#include "vop/vop_format.hpp"

#include <algorithm>

#include "base/little_endian.hpp"

namespace vor2vop {

std::array<std::uint8_t, vop_header_bytes> encode_header(const vop_header& h) {
    // The braces zero the array, which fills the bytes that hold no field.
    std::array<std::uint8_t, vop_header_bytes> bytes{};
    const std::span<std::uint8_t> out{bytes};
    std::copy(h.song_name.begin(), h.song_name.end(), out.begin() + vop_song_name_at);
    std::copy(h.tracker_name.begin(), h.tracker_name.end(), out.begin() + vop_tracker_name_at);
    store_u32(out.subspan(vop_first_pattern_size_at), h.first_pattern_size);
    store_u16(out.subspan(vop_pattern_table_para_at), h.pattern_table_para);
    store_u16(out.subspan(vop_instrument_table_para_at), h.instrument_table_para);
    store_u16(out.subspan(vop_order_block_para_at), h.order_block_para);
    bytes[vop_fixed_byte_at] = vop_fixed_byte;
    bytes[vop_tempo_at] = h.tempo;
    store_u16(out.subspan(vop_fixed_word_at), vop_fixed_word);
    store_u16(out.subspan(vop_pattern_count_at), h.pattern_count);
    store_u16(out.subspan(vop_instrument_count_at), h.instrument_count);
    store_u16(out.subspan(vop_order_count_at), h.order_count);
    std::copy(vop_signature.begin(), vop_signature.end(), out.begin() + vop_signature_at);
    return bytes;
}

vop_fixed_layout fixed_layout(std::uint32_t pattern_count, std::uint32_t instrument_count, std::uint32_t order_count) {
    const auto paras = [](std::uint32_t bytes) { return static_cast<std::uint32_t>(paragraphs_for(bytes)); };
    vop_fixed_layout l;
    // Each block starts where the one before ends, in whole paragraphs. With 10 patterns, 3
    // instruments and 4 orders, the pattern table ends at byte 84, so the instrument table is at
    // paragraph 6, the orders at 7, the records at 11 and the first pattern at 26.
    l.instrument_table_para = paras(vop_pattern_table_at + vop_pointer_bytes * pattern_count);
    l.order_block_para = l.instrument_table_para + paras(vop_pointer_bytes * instrument_count);
    l.records_para = l.order_block_para + paras(order_block_bytes(order_count));
    l.first_pattern_para = l.records_para + vop_record_paras * instrument_count;
    return l;
}

}  // namespace vor2vop
