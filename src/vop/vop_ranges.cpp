/*
 * Turns a song and its layout into the list of byte ranges that make up the file. The constructor
 * zeroes the used part of front_, composes the front blocks there and adds them as one range. It
 * then goes through the patterns and samples, adding the zero filler before a block and then the
 * block itself. The ranges come out in file order because blocks are added in the order their
 * paragraphs ascend.
 */
#include "vop/vop_ranges.hpp"

#include <algorithm>

#include "base/little_endian.hpp"
#include "vop/instrument_records.hpp"

namespace vor2vop {

namespace {

// A gap before a paragraph boundary is at most 15 bytes, so one paragraph of zeros serves as the
// source of any filler range.
constexpr std::array<std::uint8_t, 16> filler{};

void compose_header(std::span<std::uint8_t> out, const vop_layout& l) {
    const auto bytes = encode_header(l.header);
    std::copy(bytes.begin(), bytes.end(), out.begin());
}

// The byte offset of paragraph para within the front blocks.
std::size_t at_paragraph(std::uint32_t para) { return byte_of(para); }

// Everything up to the end of the records area; out is zero to begin with,
// so the filler between these blocks needs nothing.
void compose_front(std::span<std::uint8_t> out, const song& s, const vop_layout& l) {
    compose_header(out, l);
    for (std::size_t i = 0; i < l.header.pattern_count; ++i) {
        // Entry i lies 2 * i bytes into the table: the pointer of pattern 3 is stored at byte 6.
        store_u16(out.subspan(at_paragraph(l.header.pattern_table_para) + 2 * i), l.pattern_paras[i]);
    }
    for (std::size_t i = 0; i < l.header.instrument_count; ++i) {
        store_u16(out.subspan(at_paragraph(l.header.instrument_table_para) + 2 * i),
                  static_cast<std::uint16_t>(l.records_para + vop_record_paras * i));
    }
    std::span<std::uint8_t> order_block = out.subspan(at_paragraph(l.header.order_block_para));
    std::copy(s.order_prefix.begin(), s.order_prefix.end(), order_block.begin());
    for (std::size_t i = 0; i < l.header.order_count; ++i) {
        const std::span<std::uint8_t> entry = order_block.subspan(vop_order_prefix_bytes + order_entry_bytes * i);
        entry[0] = s.orders[i].pattern;
        std::copy(s.orders[i].reserved.begin(), s.orders[i].reserved.end(), entry.subspan(1).begin());
    }
    for (std::size_t i = 0; i < l.header.instrument_count; ++i) {
        instrument_record on_disk = s.instruments[i];
        // The paragraph is set in a copy, since the song is const. Records of other types go out
        // with the data_para the song holds.
        if (on_disk.type == record_type_sample) on_disk.data_para = l.sample_paras[i];
        const auto record = encode_record(on_disk);
        std::copy(record.begin(), record.end(),
                  out.subspan(at_paragraph(l.records_para + vop_record_paras * static_cast<std::uint32_t>(i))).begin());
    }
}

}  // namespace

vop_ranges::vop_ranges(const song& s, const vop_layout& l) {
    const std::span<std::uint8_t> front = std::span(front_).first(l.front_bytes);
    // front_ has no initialiser, and compose_front writes just the fields and not the gaps between
    // blocks, so stale bytes would reach the file without this.
    std::fill(front.begin(), front.end(), std::uint8_t{0});
    compose_front(front, s, l);
    add(front);

    std::uint32_t at = l.front_bytes;
    // The filler goes before every block, an empty one too, exactly as the
    // layout counts it.
    const auto add_block = [&](std::uint16_t para, byte_range block) {
        // A block that ended at byte 1000 with the next at paragraph 63 (byte 1008) gets 8 bytes
        // of filler. The subtraction is unsigned, so paragraphs must never lie before at.
        add(std::span(filler).first(at_paragraph(para) - at));
        add(block);
        at = static_cast<std::uint32_t>(at_paragraph(para) + block.size());
    };
    for (std::size_t i = 0; i < l.header.pattern_count; ++i) add_block(l.pattern_paras[i], s.packed_pattern(i));
    for (std::size_t i = 0; i < l.header.instrument_count; ++i) {
        if (s.instruments[i].type == record_type_sample) add_block(l.sample_paras[i], s.sample(i));
    }
}

void vop_ranges::add(byte_range range) {
    // Skipping empty ranges keeps the promise of list(). The array can't overflow: it has room for
    // the front and two ranges for each pattern and instrument.
    if (!range.empty()) ranges_[count_++] = range;
}

}  // namespace vor2vop
