/*
 * Decodes the header's fields from fixed offsets and works out where the fixed blocks belong for
 * given counts. decode_header checks no value, so callers must test the counts and paragraphs
 * before they use them.
 */
#include "vopfile/vop_header.hpp"

#include <algorithm>

#include "song/little_endian.hpp"

namespace vor2vop {

vop_header decode_header(std::span<const std::uint8_t, vop_header_bytes> bytes) {
    const std::span<const std::uint8_t> in{bytes};
    vop_header h;
    std::copy_n(in.begin(), h.song_name.size(), h.song_name.begin());
    // The tracker name starts at byte 20, right after the 20 bytes of the song name.
    std::copy_n(in.begin() + 20, h.tracker_name.size(), h.tracker_name.begin());
    h.first_pattern_size = load_u32(in.subspan(vop_first_pattern_size_at));
    h.pattern_table_para = load_u16(in.subspan(vop_table_paras_at));
    h.instrument_table_para = load_u16(in.subspan(vop_instrument_table_para_at));
    h.order_block_para = load_u16(in.subspan(vop_order_block_para_at));
    h.tempo = in[vop_tempo_at];
    h.pattern_count = load_u16(in.subspan(vop_counts_at));
    h.instrument_count = load_u16(in.subspan(vop_instrument_count_at));
    h.order_count = load_u16(in.subspan(vop_order_count_at));
    return h;
}

vop_fixed_layout fixed_layout(std::uint32_t pattern_count, std::uint32_t instrument_count,
                              std::uint32_t order_count) {
    vop_fixed_layout l;
    // The pattern table follows the header directly, and each block starts at the paragraph after
    // the one before it. With 10 patterns and 3 instruments, 64 + 20 = 84 bytes take 6 paragraphs,
    // so the instrument table is at 6; its 6 bytes take one, so the order block is at 7.
    l.instrument_table_para = paragraphs_for(vop_header_bytes + 2 * pattern_count);
    l.order_block_para = l.instrument_table_para + paragraphs_for(2 * instrument_count);
    l.records_para = l.order_block_para + paragraphs_for(order_block_bytes(order_count));
    l.first_pattern_para = l.records_para + vop_record_paras * instrument_count;
    return l;
}

}  // namespace vor2vop
