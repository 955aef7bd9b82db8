/*
 * Rebuilds a song from the bytes of a VOP file, one kind of block at a time, and stops at the
 * first block that can't be read. parse_vop checks the header, then runs parse_orders,
 * parse_records, parse_samples and parse_patterns over the same song. The order matters: the
 * samples and the end of the last pattern are found through the instrument records already stored
 * in the song. Each step returns a parse_problem, and parse_vop turns the first one into its
 * result.
 */
#include "vop/parse_vop.hpp"

#include <algorithm>
#include <new>

#include "base/diagnostics.hpp"
#include "song/paragraph_alloc.hpp"
#include "vop/file_block.hpp"
#include "vop/header_view.hpp"
#include "vop/instrument_records.hpp"
#include "vop/order_block.hpp"
#include "vop/pattern_block.hpp"
#include "vop/pointer_tables.hpp"
#include "vop/sample_range.hpp"
#include "vop/vop_format.hpp"

namespace vor2vop {

namespace {

// Why a block could not be read; nothing when it was.
using parse_problem = std::optional<std::string>;

// The order prefix and the counted entries; the entries after them are 255.
parse_problem parse_orders(std::span<const std::uint8_t> file, const vop_header& h, song& s) {
    // The block is bounded by the order count, so a file cut off anywhere in the counted entries
    // is refused before the song's orders are touched.
    const std::optional<order_block> block = order_block::at(file, h.order_block_para, h.order_count);
    if (!block) {
        return diagnostics::parse::order_block_past_end(paragraph_text(h.order_block_para));
    }
    std::copy_n(block->prefix().begin(), s.order_prefix.size(), s.order_prefix.begin());
    // All entries are reset first, so those from the order count on read as unused whatever the
    // song held.
    for (auto& entry : s.orders) entry = order_entry{no_pattern, {}};
    for (std::size_t i = 0; i < block->size(); ++i) {
        const auto entry = block->entry(i);
        s.orders[i].pattern = entry[0];
        std::copy_n(entry.begin() + 1, s.orders[i].reserved.size(), s.orders[i].reserved.begin());
    }
    return std::nullopt;
}

// The instrument records, each where its pointer says.
parse_problem parse_records(std::span<const std::uint8_t> file, const vop_header& h, song& s) {
    const std::optional<pointer_table> table = pointer_table::at(file, h.instrument_table_para, h.instrument_count);
    if (!table) return std::string(diagnostics::parse::instrument_table_past_end);
    for (std::size_t i = 0; i < table->size(); ++i) {
        // The pointer is a paragraph number, hence byte_of. Records are taken one by one from
        // their pointers, so they need not follow each other in the file.
        const std::optional<record_view> record = record_view::at(file, byte_of((*table)[i]));
        if (!record) return diagnostics::parse::record_past_end(i + 1);
        s.instruments[i] = record->record();
    }
    return std::nullopt;
}

// The sample of each record of type 1, at the record's data_para.
parse_problem parse_samples(std::span<const std::uint8_t> file, const vop_header& h, song& s,
                            paragraph_region& memory) {
    for (std::size_t i = 0; i < h.instrument_count; ++i) {
        // Read from the song, not the file, so parse_records must have run.
        const instrument_record& r = s.instruments[i];
        if (r.type != record_type_sample) continue;
        const std::optional<std::span<const std::uint8_t>> sample = sample_range(r).in(file);
        // The length limit is tested as well as the file's end: a large file could hold a longer
        // sample, and the cast to a signed 32-bit size below relies on the limit.
        if (r.length > vop_max_block_bytes || !sample) {
            return diagnostics::parse::sample_past_end(i + 1, r.length, paragraph_text(r.data_para));
        }
        paragraph_buffer buffer = memory.alloc(static_cast<std::int32_t>(r.length));
        if (!buffer) throw std::bad_alloc();
        std::copy(sample->begin(), sample->end(), buffer.bytes.get());
        s.sample_data[i] = std::move(buffer);
    }
    return std::nullopt;
}

// The data paragraph of the first type 1 record in table order, which is not necessarily the
// lowest one in the file.
std::optional<std::uint16_t> first_sample_para(const song& s, std::size_t instrument_count) {
    for (std::size_t i = 0; i < instrument_count; ++i) {
        if (s.instruments[i].type == record_type_sample) return s.instruments[i].data_para;
    }
    return std::nullopt;
}

// The packed patterns, each where its pointer says, as long as its length
// field says.
parse_problem parse_patterns(std::span<const std::uint8_t> file, const vop_header& h, song& s) {
    const std::optional<pointer_table> table = pointer_table::at(file, h.pattern_table_para, h.pattern_count);
    if (!table) return std::string(diagnostics::parse::pattern_table_past_end);
    const std::optional<std::uint16_t> samples_para = first_sample_para(s, h.instrument_count);
    for (std::size_t j = 0; j < table->size(); ++j) {
        // This test must come before the block is read. An empty pattern shares its paragraph with
        // the next block, whose bytes would otherwise be taken for this pattern. With pointers 30,
        // 30, 42, pattern 0 is skipped and pattern 1 is read at paragraph 30.
        if (pattern_block_is_empty(table->paras(), j, samples_para, file.size())) continue;
        const pattern_block block = pattern_block::at(file, (*table)[j]);
        const std::optional<std::uint16_t> length = block.stated_length();
        if (!length) {
            return diagnostics::parse::pattern_past_end(j, paragraph_text((*table)[j]));
        }
        const std::optional<std::span<const std::uint8_t>> packed = block.packed();
        // The length field was there, so what fails here is its value: too small to cover the
        // field itself, or more than the file has left.
        if (!packed) {
            return diagnostics::parse::pattern_length_unfit(j, *length);
        }
        paragraph_buffer buffer = alloc_paragraphs(*length);
        if (!buffer) throw std::bad_alloc();
        std::copy(packed->begin(), packed->end(), buffer.bytes.get());
        s.pattern_data[j] = std::move(buffer);
        // The size counts the length field too, because the packed bytes begin with it.
        s.pattern_size[j] = *length;
    }
    return std::nullopt;
}

}  // namespace

bool parse_vop(std::span<const std::uint8_t> file, song& s, std::string& problem, sample_copies samples,
               vop_part* reached) {
    // Stands in when the caller passes no reached, so the stages below can be recorded without a
    // null test.
    vop_part ignored = vop_part::nothing;
    vop_part& read = reached ? *reached : ignored;
    read = vop_part::nothing;
    const std::optional<header_view> header = header_view::of(file);
    if (!header) {
        problem = diagnostics::parse::shorter_than_header(file.size(), vop_header_bytes);
        return false;
    }
    // The steps below index the song's tables by these counts with no bounds test of their own, so
    // nothing may be parsed before this.
    if (!header->counts_usable()) {
        problem = diagnostics::parse::counts_outside;
        return false;
    }
    const vop_header& h = header->fields();
    s.header.song_name = h.song_name;
    s.header.tracker_name = h.tracker_name;
    s.tempo = h.tempo;
    read = vop_part::header;

    // From here, read moves on only after a step succeeds, and a failure skips the later steps. A
    // bad sample, for example, leaves read at instruments and the patterns unparsed.
    parse_problem failed = parse_orders(file, h, s);
    if (!failed) {
        read = vop_part::orders;
        failed = parse_records(file, h, s);
    }
    if (!failed) {
        read = vop_part::instruments;
        // The memory is reserved from the song, so its records must be filled in by now. With
        // left_out this is passed over, and the samples stage is still reached.
        if (samples == sample_copies::made) {
            // The samples' buffers cut from one block whose pages come in at once.
            paragraph_region sample_memory = reserve_sample_memory(s);
            failed = parse_samples(file, h, s, sample_memory);
        }
    }
    if (!failed) {
        read = vop_part::samples;
        failed = parse_patterns(file, h, s);
    }
    if (!failed) {
        read = vop_part::patterns;
        return true;
    }
    // Only a failed step leads here, so failed holds a text and may be dereferenced.
    problem = std::move(*failed);
    return false;
}

}  // namespace vor2vop
