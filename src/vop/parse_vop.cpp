#include "vop/parse_vop.hpp"

#include <algorithm>
#include <new>
#include <vector>

#include "base/little_endian.hpp"
#include "codec/packed_format.hpp"
#include "song/paragraph_alloc.hpp"
#include "vop/file_block.hpp"
#include "vop/instrument_records.hpp"
#include "vop/vop_format.hpp"

namespace vor2vop {

namespace {

// Why a block could not be read; nothing when it was.
using parse_problem = std::optional<std::string>;

// The order prefix and the counted entries; the entries after them are 255.
parse_problem parse_orders(std::span<const std::uint8_t> file, const vop_header& h, song& s) {
    const std::size_t at = byte_of(h.order_block_para);
    const std::size_t length = order_block_bytes(h.order_count);
    if (!fits(file.size(), at, length)) {
        return "the order block at " + paragraph_text(h.order_block_para) + " runs past the end of the file";
    }
    const std::span<const std::uint8_t> block = file.subspan(at, length);
    std::copy_n(block.begin(), s.order_prefix.size(), s.order_prefix.begin());
    for (auto& entry : s.orders) entry = order_entry{no_pattern, {}};
    for (std::size_t i = 0; i < h.order_count; ++i) {
        const auto entry = block.subspan(vop_order_prefix_bytes + order_entry_bytes * i, order_entry_bytes);
        s.orders[i].pattern = entry[0];
        std::copy_n(entry.begin() + 1, s.orders[i].reserved.size(), s.orders[i].reserved.begin());
    }
    return std::nullopt;
}

// The instrument records, each where its pointer says.
parse_problem parse_records(std::span<const std::uint8_t> file, const vop_header& h, song& s) {
    const std::size_t table_at = byte_of(h.instrument_table_para);
    if (!fits(file.size(), table_at, vop_pointer_bytes * std::size_t{h.instrument_count})) {
        return "the instrument pointer table runs past the end of the file";
    }
    const std::span<const std::uint8_t> table =
        file.subspan(table_at, vop_pointer_bytes * std::size_t{h.instrument_count});
    for (std::size_t i = 0; i < h.instrument_count; ++i) {
        const std::size_t record_at = byte_of(load_u16(table.subspan(vop_pointer_bytes * i)));
        if (!fits(file.size(), record_at, instrument_record_bytes)) {
            return "the record of instrument " + std::to_string(i + 1) + " runs past the end of the file";
        }
        s.instruments[i] = decode_record(file.subspan(record_at).first<instrument_record_bytes>());
    }
    return std::nullopt;
}

// The sample of each record of type 1, at the record's data_para.
parse_problem parse_samples(std::span<const std::uint8_t> file, const vop_header& h, song& s) {
    for (std::size_t i = 0; i < h.instrument_count; ++i) {
        const instrument_record& r = s.instruments[i];
        if (r.type != record_type_sample) continue;
        const std::size_t sample_at = byte_of(r.data_para);
        if (r.length > vop_max_block_bytes || !fits(file.size(), sample_at, r.length)) {
            return "the sample of instrument " + std::to_string(i + 1) + " (" + std::to_string(r.length) +
                   " bytes at " + paragraph_text(r.data_para) + ") runs past the end of the file";
        }
        paragraph_buffer buffer = alloc_paragraphs(static_cast<std::int32_t>(r.length));
        if (!buffer) throw std::bad_alloc();
        const auto sample = file.subspan(sample_at, r.length);
        std::copy(sample.begin(), sample.end(), buffer.bytes.get());
        s.sample_data[i] = std::move(buffer);
    }
    return std::nullopt;
}

std::optional<std::uint16_t> first_sample_para(const song& s, std::size_t instrument_count) {
    for (std::size_t i = 0; i < instrument_count; ++i) {
        if (s.instruments[i].type == record_type_sample) return s.instruments[i].data_para;
    }
    return std::nullopt;
}

// The packed patterns, each where its pointer says, as long as its length
// field says.
parse_problem parse_patterns(std::span<const std::uint8_t> file, const vop_header& h, song& s) {
    const std::size_t table_at = byte_of(h.pattern_table_para);
    if (!fits(file.size(), table_at, vop_pointer_bytes * std::size_t{h.pattern_count})) {
        return "the pattern pointer table runs past the end of the file";
    }
    const std::span<const std::uint8_t> table =
        file.subspan(table_at, vop_pointer_bytes * std::size_t{h.pattern_count});
    std::vector<std::uint16_t> paras(h.pattern_count);
    for (std::size_t j = 0; j < paras.size(); ++j) paras[j] = load_u16(table.subspan(vop_pointer_bytes * j));
    const std::optional<std::uint16_t> samples_para = first_sample_para(s, h.instrument_count);
    for (std::size_t j = 0; j < paras.size(); ++j) {
        if (pattern_block_is_empty(paras, j, samples_para, file.size())) continue;
        const std::size_t block_at = byte_of(paras[j]);
        if (!fits(file.size(), block_at, packed_length_bytes)) {
            return "pattern " + std::to_string(j) + " at " + paragraph_text(paras[j]) +
                   " lies past the end of the file";
        }
        const std::uint16_t length = load_u16(file.subspan(block_at));
        if (length < packed_length_bytes || !fits(file.size(), block_at, length)) {
            return "pattern " + std::to_string(j) + " states a length of " + std::to_string(length) +
                   " bytes, which does not fit the file";
        }
        paragraph_buffer buffer = alloc_paragraphs(length);
        if (!buffer) throw std::bad_alloc();
        const auto block = file.subspan(block_at, length);
        std::copy(block.begin(), block.end(), buffer.bytes.get());
        s.pattern_data[j] = std::move(buffer);
        s.pattern_size[j] = length;
    }
    return std::nullopt;
}

}  // namespace

bool pattern_block_is_empty(std::span<const std::uint16_t> pattern_paras, std::size_t j,
                            std::optional<std::uint16_t> first_sample_para, std::size_t file_size) {
    const std::uint16_t para = pattern_paras[j];
    if (j + 1 < pattern_paras.size()) return para == pattern_paras[j + 1];
    if (first_sample_para) return para == *first_sample_para;
    return byte_of(para) >= file_size;
}

int parse_vop(std::span<const std::uint8_t> file, song& s, std::string& problem, sample_copies samples,
              vop_part* reached) {
    vop_part ignored = vop_part::nothing;
    vop_part& read = reached ? *reached : ignored;
    read = vop_part::nothing;
    if (file.size() < vop_header_bytes) {
        problem = "the file is " + std::to_string(file.size()) + " bytes long, shorter than its " +
                  std::to_string(vop_header_bytes) + "-byte header";
        return parse_failed;
    }
    const vop_header h = decode_header(file.first<vop_header_bytes>());
    if (!pattern_counts.holds(h.pattern_count) || !instrument_counts.holds(h.instrument_count) ||
        !order_counts.holds(h.order_count)) {
        problem = "the header's counts lie outside what a song holds";
        return parse_failed;
    }
    s.header.song_name = h.song_name;
    s.header.tracker_name = h.tracker_name;
    s.tempo = h.tempo;
    read = vop_part::header;

    parse_problem failed = parse_orders(file, h, s);
    if (!failed) {
        read = vop_part::orders;
        failed = parse_records(file, h, s);
    }
    if (!failed) {
        read = vop_part::instruments;
        if (samples == sample_copies::made) {
            // The samples' buffers cut from one block whose pages come in at once.
            const active_region sample_memory = reserve_sample_memory(s);
            failed = parse_samples(file, h, s);
        }
    }
    if (!failed) {
        read = vop_part::samples;
        failed = parse_patterns(file, h, s);
    }
    if (!failed) {
        read = vop_part::patterns;
        return parse_ok;
    }
    problem = std::move(*failed);
    return parse_failed;
}

}  // namespace vor2vop
