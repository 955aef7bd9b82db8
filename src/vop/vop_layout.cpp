#include "vop/vop_layout.hpp"

#include <algorithm>

#include "base/diagnostics.hpp"
#include "song/instrument_record.hpp"

namespace vor2vop {

namespace {

// The first problem that keeps a block from being written, checked before
// the positions: a block the format can't describe, or buffers shorter than
// the song says.
std::string unwritable_block(const song& s, std::uint16_t pattern_count, std::uint16_t instrument_count) {
    for (std::size_t i = 0; i < pattern_count; ++i) {
        if (!s.pattern_data[i]) continue;
        if (s.pattern_size[i] > vop_max_block_bytes) {
            return diagnostics::vop_layout::pattern_too_long(i, s.pattern_size[i], vop_max_block_bytes);
        }
        if (s.pattern_size[i] > s.pattern_data[i].capacity) {
            return diagnostics::vop_layout::pattern_short(i);
        }
    }
    for (std::size_t i = 0; i < instrument_count; ++i) {
        const instrument_record& record = s.instruments[i];
        if (record.type != record_type_sample) continue;
        if (record.length > vop_max_block_bytes) {
            return diagnostics::vop_layout::sample_too_long(i + 1, record.length, vop_max_block_bytes);
        }
        if (record.length > s.sample_data[i].capacity) {
            return diagnostics::vop_layout::sample_short(i + 1);
        }
    }
    return {};
}

// Moves along the pattern and sample blocks: each begins on the paragraph
// after the end of the one before. Positions stay well inside 32 bits (at
// most 163 blocks of under 64 KiB), so only the paragraph numbers can
// overflow; that is remembered.
struct block_cursor {
    std::uint32_t at = 0;
    bool beyond_limit = false;

    std::uint16_t place(std::uint32_t length) {
        const auto para = static_cast<std::uint32_t>(paragraphs_for(at));
        if (para > vop_max_paragraph) beyond_limit = true;
        at = static_cast<std::uint32_t>(byte_of(para)) + length;
        return static_cast<std::uint16_t>(para);
    }
};

}  // namespace

layout_result plan_layout(const song& s) {
    layout_result result;
    vop_layout& l = result.layout;
    vop_header& h = l.header;
    h.pattern_count = count_patterns(s);
    h.instrument_count = count_instruments(s);
    h.order_count = count_orders(s);
    result.problem = unwritable_block(s, h.pattern_count, h.instrument_count);
    if (!result.problem.empty()) return result;

    h.song_name = s.header.song_name;
    h.tracker_name = s.header.tracker_name;
    h.tempo = static_cast<std::uint8_t>(s.tempo);
    h.first_pattern_size = s.pattern_data[0] ? s.pattern_size[0] : 0;
    // The front blocks never pass the paragraph limit: at most 9,632 bytes.
    const vop_fixed_layout fixed = fixed_layout(h.pattern_count, h.instrument_count, h.order_count);
    h.pattern_table_para = vop_pattern_table_para;
    h.instrument_table_para = static_cast<std::uint16_t>(fixed.instrument_table_para);
    h.order_block_para = static_cast<std::uint16_t>(fixed.order_block_para);
    l.records_para = static_cast<std::uint16_t>(fixed.records_para);
    l.front_bytes = static_cast<std::uint32_t>(byte_of(fixed.first_pattern_para));
    block_cursor cursor{l.front_bytes};
    for (std::size_t i = 0; i < h.pattern_count; ++i) {
        l.pattern_paras[i] = cursor.place(static_cast<std::uint32_t>(s.packed_pattern(i).size()));
    }
    for (std::size_t i = 0; i < h.instrument_count; ++i) {
        if (s.instruments[i].type != record_type_sample) continue;
        l.sample_paras[i] = cursor.place(static_cast<std::uint32_t>(s.sample(i).size()));
    }
    l.file_bytes = cursor.at;
    if (cursor.beyond_limit) {
        result.problem = diagnostics::vop_layout::beyond_paragraphs(byte_of(vop_max_paragraph + 1));
    }
    return result;
}

}  // namespace vor2vop
