// Where the blocks of a well-formed VOP file lie, as its header, pointer
// tables and records place them.
#include "format/instrument_record.hpp"
#include "format/little_endian.hpp"
#include "format/vop_format.hpp"
#include "vor2vop/vopfile.hpp"

namespace vor2vop {

// Lists the blocks in file order, with a name, a paragraph and a length. A file with errors, or
// one read_vop can't read, gives an empty list; warnings alone don't. The check has to come first:
// the offsets below are taken from the file and used without a bounds test.
std::vector<vop_block> vop_block_map(std::span<const std::uint8_t> file) {
    if (has_errors(check_vop(file))) return {};
    const vop_reading reading = read_vop(file);
    if (!reading) return {};
    const song& s = *reading.the_song;
    const vop_header h = decode_header(file.first<vop_header_bytes>());

    std::vector<vop_block> blocks;
    blocks.push_back({"header", 0, vop_header_bytes});
    blocks.push_back({"pattern pointers", h.pattern_table_para, 2u * h.pattern_count});
    blocks.push_back({"instrument pointers", h.instrument_table_para, 2u * h.instrument_count});
    blocks.push_back({"order block", h.order_block_para, order_block_bytes(h.order_count)});
    // The first instrument pointer leads to the first record, and the check has made sure that
    // there is at least one instrument and that its records follow one another.
    const std::uint16_t records_para = load_u16(file.subspan(byte_of(h.instrument_table_para)));
    blocks.push_back(
        {"records", records_para, static_cast<std::uint32_t>(instrument_record_bytes) * h.instrument_count});
    for (std::size_t j = 0; j < h.pattern_count; ++j) {
        const std::uint16_t para = load_u16(file.subspan(byte_of(h.pattern_table_para) + 2 * j));
        blocks.push_back(
            {"pattern " + std::to_string(j), para, static_cast<std::uint32_t>(s.packed_pattern(j).size())});
    }
    for (std::size_t i = 0; i < h.instrument_count; ++i) {
        const instrument_record& r = s.instruments[i];
        // Names count instruments from 1 but patterns from 0, as the problem reports do.
        if (r.type == record_type_sample) blocks.push_back({"sample " + std::to_string(i + 1), r.data_para, r.length});
    }
    return blocks;
}

}  // namespace vor2vop
