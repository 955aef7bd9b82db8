/*
 * Turns the bytes of a VOP file into a song, going from the header through the order block, the
 * instrument records and the samples to the patterns. A block's position and length are checked
 * against the file size before its bytes are read, and the first failure ends the parse with a
 * text in problem. Samples come before patterns because the paragraph of the first sample decides
 * whether the last pattern has a block. Sample and pattern bytes are copied into buffers the song
 * owns, so it does not depend on file afterwards.
 */
#include "vopfile/parse_vop.hpp"

#include <algorithm>
#include <limits>
#include <vector>

#include "format/vop_format.hpp"
#include "song/instrument_record.hpp"
#include "song/little_endian.hpp"

namespace vor2vop {

namespace {

// Whether bytes [offset, offset + n) lie inside a file of size bytes; written
// so that it cannot wrap.
bool fits(std::size_t size, std::size_t offset, std::size_t n) { return offset <= size && n <= size - offset; }

// Gives a position both ways for messages: paragraphs are 16 bytes, so 5 becomes "paragraph 5
// (byte 80)".
std::string at_paragraph(std::uint32_t para) {
    return "paragraph " + std::to_string(para) + " (byte " + std::to_string(byte_of(para)) + ")";
}

}  // namespace

// An empty pattern takes no room, so its pointer equals the start of whatever follows it: the next
// pattern, the first sample, or the end of the file. With pointers 10, 14, 14, 20 and the first
// sample at 20, patterns 1 and 3 are empty, while 0 and 2 have blocks. The index j must be below
// pattern_paras.size().
bool pattern_block_is_empty(std::span<const std::uint16_t> pattern_paras, std::size_t j,
                            std::uint32_t first_sample_para, std::size_t file_size) {
    const std::uint32_t para = pattern_paras[j];
    if (j + 1 < pattern_paras.size()) return para == pattern_paras[j + 1];
    // The largest 32-bit value means that no instrument has a sample; then only the file size can
    // show that the last pattern is empty.
    if (first_sample_para != std::numeric_limits<std::uint32_t>::max()) return para == first_sample_para;
    return byte_of(para) >= file_size;
}

// Writes problem only on failure. By then s may be partly filled, so a caller must drop it, as
// read_vop does.
int parse_vop(std::span<const std::uint8_t> file, song& s, std::string& problem) {
    const std::size_t size = file.size();
    if (size < vop_header_bytes) {
        problem = "the file is " + std::to_string(size) + " bytes long, shorter than its 64-byte header";
        return parse_failed;
    }
    const vop_header h = decode_header(file.first<vop_header_bytes>());
    // These bounds must hold before the loops below, which use the counts to index the song's
    // arrays without further checks.
    if (h.pattern_count < 1 || h.pattern_count > pattern_capacity || h.instrument_count < 1 ||
        h.instrument_count > instrument_capacity || h.order_count < 2 || h.order_count > order_capacity) {
        problem = "the header's counts lie outside what a song holds";
        return parse_failed;
    }

    s.header.song_name = h.song_name;
    s.header.tracker_name = h.tracker_name;
    s.tempo = h.tempo;

    // Order block.
    const std::size_t order_at = byte_of(h.order_block_para);
    if (!fits(size, order_at, order_block_bytes(h.order_count))) {
        problem = "the order block at " + at_paragraph(h.order_block_para) + " runs past the end of the file";
        return parse_failed;
    }
    std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(order_at), s.order_prefix.size(), s.order_prefix.begin());
    // Clears all the entries first, so that those past the file's order count read as no_pattern.
    for (auto& entry : s.orders) entry = order_entry{no_pattern, {}};
    for (std::size_t i = 0; i < h.order_count; ++i) {
        const auto entry = file.subspan(order_at + vop_order_prefix_bytes + order_entry_bytes * i, order_entry_bytes);
        s.orders[i].pattern = entry[0];
        std::copy_n(entry.begin() + 1, s.orders[i].reserved.size(), s.orders[i].reserved.begin());
    }

    // Instrument records through their pointer table.
    const std::size_t instrument_table_at = byte_of(h.instrument_table_para);
    if (!fits(size, instrument_table_at, vop_pointer_bytes * std::size_t{h.instrument_count})) {
        problem = "the instrument pointer table runs past the end of the file";
        return parse_failed;
    }
    for (std::size_t i = 0; i < h.instrument_count; ++i) {
        const std::size_t record_at = byte_of(load_u16(file.subspan(instrument_table_at + vop_pointer_bytes * i)));
        if (!fits(size, record_at, instrument_record_bytes)) {
            problem = "the record of instrument " + std::to_string(i + 1) + " runs past the end of the file";
            return parse_failed;
        }
        s.instruments[i] = decode_record(file.subspan(record_at).first<instrument_record_bytes>());
    }

    // Samples of the records of type 1.
    std::uint32_t first_sample_para = std::numeric_limits<std::uint32_t>::max();
    // Needs the records decoded above. The paragraph kept for the pattern step is that of the
    // first type 1 record in instrument order, not the lowest one.
    for (std::size_t i = 0; i < h.instrument_count; ++i) {
        const instrument_record& r = s.instruments[i];
        if (r.type != 1) continue;
        if (first_sample_para == std::numeric_limits<std::uint32_t>::max()) first_sample_para = r.data_para;
        const std::size_t sample_at = byte_of(r.data_para);
        // The length limit also keeps the cast to a signed 32-bit number below from changing the
        // value.
        if (r.length > vop_max_block_bytes || !fits(size, sample_at, r.length)) {
            problem = "the sample of instrument " + std::to_string(i + 1) + " (" + std::to_string(r.length) +
                      " bytes at " + at_paragraph(r.data_para) + ") runs past the end of the file";
            return parse_failed;
        }
        paragraph_buffer buffer = alloc_paragraphs(static_cast<std::int32_t>(r.length));
        if (!buffer) {
            problem = "out of memory for the sample of instrument " + std::to_string(i + 1);
            return parse_failed;
        }
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(sample_at), r.length, buffer.bytes.get());
        s.sample_data[i] = std::move(buffer);
    }

    // Patterns through their pointer table; each block states its own length.
    const std::size_t pattern_table_at = byte_of(h.pattern_table_para);
    if (!fits(size, pattern_table_at, vop_pointer_bytes * std::size_t{h.pattern_count})) {
        problem = "the pattern pointer table runs past the end of the file";
        return parse_failed;
    }
    std::vector<std::uint16_t> paras(h.pattern_count);
    for (std::size_t j = 0; j < paras.size(); ++j) paras[j] = load_u16(file.subspan(pattern_table_at + vop_pointer_bytes * j));
    for (std::size_t j = 0; j < paras.size(); ++j) {
        // Must come before the length is read: an empty pattern's pointer leads to another block
        // or past the end, so a neighbour's bytes would be taken for its length. The song's data
        // and size for this pattern stay as they were.
        if (pattern_block_is_empty(paras, j, first_sample_para, size)) continue;
        const std::size_t block_at = byte_of(paras[j]);
        if (!fits(size, block_at, packed_length_bytes)) {
            problem = "pattern " + std::to_string(j) + " at " + at_paragraph(paras[j]) + " lies past the end of the file";
            return parse_failed;
        }
        const std::uint16_t length = load_u16(file.subspan(block_at));
        // The stated length counts its own bytes, so a smaller value is impossible. The copy below
        // starts at block_at and thus keeps the length field at the front of the buffer.
        if (length < packed_length_bytes || !fits(size, block_at, length)) {
            problem = "pattern " + std::to_string(j) + " states a length of " + std::to_string(length) +
                      " bytes, which does not fit the file";
            return parse_failed;
        }
        paragraph_buffer buffer = alloc_paragraphs(length);
        if (!buffer) {
            problem = "out of memory for pattern " + std::to_string(j);
            return parse_failed;
        }
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(block_at), length, buffer.bytes.get());
        s.pattern_data[j] = std::move(buffer);
        s.pattern_size[j] = length;
    }
    return parse_ok;
}

}  // namespace vor2vop
