/*
 * Builds a VOP file as a list of byte ranges, so pattern and sample data are not copied. The
 * header, tables, orders and records are composed in front_, which becomes the first range; each
 * block then follows behind the filler that brings it to its paragraph. The paragraphs come from
 * the layout, which must have been planned from the same, unchanged song.
 */
#include "writer/vop_ranges.hpp"

#include <algorithm>

#include "song/little_endian.hpp"

namespace vor2vop {

namespace {

constexpr std::array<std::uint8_t, 16> filler{};

// Header bytes 32 to 63, after the names and the first pattern's size.
constexpr std::uint32_t header_fixed_64_at = 42;
constexpr std::uint32_t header_tempo_at = 43;
constexpr std::uint32_t header_one_at = 44;

void compose_header(std::span<std::uint8_t> out, const song& s, const vop_layout& l) {
    std::ranges::copy(s.header.song_name, out.begin());
    std::ranges::copy(s.header.tracker_name, out.subspan(s.header.song_name.size()).begin());
    store_u32(out.subspan(vop_first_pattern_size_at), l.first_pattern_size);
    store_u16(out.subspan(vop_table_paras_at), l.pattern_table_para);
    store_u16(out.subspan(vop_table_paras_at + 2), l.instrument_table_para);
    store_u16(out.subspan(vop_table_paras_at + 4), l.order_block_para);
    out[header_fixed_64_at] = 64;
    out[header_tempo_at] = static_cast<std::uint8_t>(s.tempo);
    store_u16(out.subspan(header_one_at), 1);
    store_u16(out.subspan(vop_counts_at), l.pattern_count);
    store_u16(out.subspan(vop_counts_at + 2), l.instrument_count);
    store_u16(out.subspan(vop_counts_at + 4), l.order_count);
    std::ranges::copy(vop_signature, out.subspan(vop_signature_at).begin());
}

// Everything up to the end of the records area; out is zero to begin with,
// so the filler between these blocks needs nothing.
void compose_front(std::span<std::uint8_t> out, const song& s, const vop_layout& l) {
    compose_header(out, s, l);
    for (std::size_t i = 0; i < l.pattern_count; ++i) {
        store_u16(out.subspan(16u * l.pattern_table_para + 2 * i), l.pattern_paras[i]);
    }
    for (std::size_t i = 0; i < l.instrument_count; ++i) {
        // Records are consecutive and 5 paragraphs long: with records_para 20, instrument 2 is at
        // paragraph 30, byte 480.
        store_u16(out.subspan(16u * l.instrument_table_para + 2 * i),
                  static_cast<std::uint16_t>(l.records_para + vop_record_paras * i));
    }
    std::span<std::uint8_t> order_block = out.subspan(16u * l.order_block_para);
    std::ranges::copy(s.order_prefix, order_block.begin());
    for (std::size_t i = 0; i < l.order_count; ++i) {
        const std::span<std::uint8_t> entry = order_block.subspan(vop_order_prefix_bytes + order_entry_bytes * i);
        entry[0] = s.orders[i].pattern;
        std::ranges::copy(s.orders[i].reserved, entry.subspan(1).begin());
    }
    for (std::size_t i = 0; i < l.instrument_count; ++i) {
        instrument_record on_disk = s.instruments[i];
        // on_disk is a copy, so the song keeps its own data_para. Records of other types are
        // written with the value they hold.
        if (on_disk.type == 1) on_disk.data_para = l.sample_paras[i];
        std::ranges::copy(encode_record(on_disk), out.subspan(16 * (l.records_para + vop_record_paras * i)).begin());
    }
}

}  // namespace

vop_ranges::vop_ranges(const song& s, const vop_layout& l) {
    const std::span<std::uint8_t> front = std::span(front_).first(l.front_bytes);
    // compose_front writes only the fields it knows and relies on the gaps between them being zero
    // already.
    std::ranges::fill(front, 0);
    compose_front(front, s, l);
    add(front);

    std::uint32_t at = l.front_bytes;
    // The filler goes before every block, an empty one too, exactly as the
    // layout counts it.
    const auto add_block = [&](std::uint16_t para, byte_range block) {
        // With at 1000 and para 63 the block begins at byte 1008, so 8 filler bytes go first. The
        // subtraction is unsigned and filler has 16 bytes, so blocks must be added in ascending
        // order of paragraph, with no larger gap.
        add(std::span(filler).first(16u * para - at));
        add(block);
        at = 16u * para + static_cast<std::uint32_t>(block.size());
    };
    for (std::size_t i = 0; i < l.pattern_count; ++i) add_block(l.pattern_paras[i], s.packed_pattern(i));
    for (std::size_t i = 0; i < l.instrument_count; ++i) {
        // The test matches the one in compose_front, so a sample is listed exactly when its record
        // points to it.
        if (s.instruments[i].type == 1) add_block(l.sample_paras[i], s.sample(i));
    }
}

void vop_ranges::add(byte_range range) {
    // Dropping empty ranges here lets add_block pass a filler of length 0 when a block already
    // starts on its boundary.
    if (!range.empty()) ranges_[count_++] = range;
}

void append_ranges(std::vector<std::uint8_t>& bytes, std::span<const byte_range> ranges) {
    // No range may point into bytes, since inserting can move its storage.
    for (const byte_range range : ranges) bytes.insert(bytes.end(), range.begin(), range.end());
}

}  // namespace vor2vop
