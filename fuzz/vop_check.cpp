/*
 * Checks a VOP file from front to back and stops at the first broken rule, whose text it returns.
 * The counts in the header come first, because the place of every table is computed from them and
 * then compared with the stored pointers. From the end of the records on, one running end position
 * passes through the pattern blocks and then the samples: each block must begin at the next
 * multiple of 16, with zeros in the gap, and the last must end the file. The view is filled along
 * the way, so after a failure it holds only what was reached.
 */
#include "vop_check.hpp"

#include <algorithm>
#include <array>

namespace vor2vop::fuzzing {

namespace {

// Low byte first: 0x34, 0x12 gives 0x1234. Nothing is checked here, so callers must first make
// sure that both bytes lie inside the file.
std::uint32_t u16(std::span<const std::uint8_t> f, std::size_t at) {
    return static_cast<std::uint32_t>(f[at] | (f[at + 1] << 8));
}
std::uint32_t u32(std::span<const std::uint8_t> f, std::size_t at) {
    return u16(f, at) | (u16(f, at + 2) << 16);
}
// The next multiple of 16, or the value itself if it is one: 65 gives 80, 64 stays 64.
std::uint32_t round_up(std::uint32_t at) { return (at + 15) / 16 * 16; }

// True for an empty span, so a block that needs no filler passes.
bool all_zero(std::span<const std::uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

// Walks one packed pattern: 64 row ends, no zero flag possible, every field
// inside the stated length, nothing behind the last row end.
std::string check_pattern_block(std::span<const std::uint8_t> block) {
    // Two length bytes and 64 row ends are the least a pattern can have.
    if (block.size() < 66) return "shorter than 66 bytes";
    std::size_t at = 2;
    for (int row = 0; row < 64; ++row) {
        std::uint32_t seen_channels = 0;
        for (;;) {
            if (at >= block.size()) return "row " + std::to_string(row) + " runs past the stated length";
            const std::uint8_t flag = block[at++];
            if (flag == 0) break;
            // The low five bits are the channel and the top three say which fields follow. Channel
            // 0 without fields would be a zero byte, the same as a row end.
            if ((flag & 0xE0) == 0) return "a record without any field group";
            const std::uint32_t channel_bit = 1u << (flag & 0x1F);
            // A bit above all those seen is larger than their sum, so one comparison tests the
            // order. With channels 1 and 3 seen (10), channel 2 (4) fails and channel 4 (16)
            // passes. The first test is needed when the only channel seen repeats, as the values
            // are then equal.
            if ((seen_channels & channel_bit) != 0 || channel_bit < seen_channels) {
                return "records out of channel order in row " + std::to_string(row);
            }
            seen_channels |= channel_bit;
            const std::size_t fields = ((flag & 0x20) ? 2u : 0u) + ((flag & 0x40) ? 1u : 0u) + ((flag & 0x80) ? 2u : 0u);
            // Subtracting cannot wrap, since at never exceeds the block size here.
            if (block.size() - at < fields) return "a record runs past the stated length";
            at += fields;
        }
    }
    if (at != block.size()) return "bytes follow the 64th row end";
    return {};
}

}  // namespace

std::string check_vop(std::span<const std::uint8_t> f, vop_view& v) {
    v = vop_view{};
    const auto size = static_cast<std::uint32_t>(f.size());
    // This must come first: the header reads below use fixed offsets under 64.
    if (size < 64) return "shorter than its header";
    if (!std::equal(f.begin() + 60, f.begin() + 64, std::array<std::uint8_t, 4>{'B', 'O', 'L', 'K'}.begin()))
        return "no signature";
    if (!all_zero(f.subspan(38, 4)) || f[42] != 64 || u16(f, 44) != 1 || !all_zero(f.subspan(46, 2)) ||
        !all_zero(f.subspan(54, 6)))
        return "a fixed header value is wrong";
    if (u16(f, 32) != 4) return "the pattern table is not at paragraph 4";

    v.pattern_count = static_cast<std::uint16_t>(u16(f, 48));
    v.instrument_count = static_cast<std::uint16_t>(u16(f, 50));
    v.order_count = static_cast<std::uint16_t>(u16(f, 52));
    // These ranges bound the tables computed next: even with the highest counts the records end at
    // byte 9632. At least two orders also keeps the index of the last entry from wrapping.
    if (v.pattern_count < 1 || v.pattern_count > 64) return "pattern count out of range";
    if (v.instrument_count < 1 || v.instrument_count > 99) return "instrument count out of range";
    if (v.order_count < 2 || v.order_count > 256) return "order count out of range";

    // With one pattern, one instrument and two orders, the instrument table is at 80, the order
    // block at 96, the records at 144 and their end at 224.
    const std::uint32_t instrument_table = round_up(64 + 2u * v.pattern_count);
    v.order_block = instrument_table + round_up(2u * v.instrument_count);
    v.records = v.order_block + round_up(32 + 5u * v.order_count);
    if (u16(f, 34) * 16 != instrument_table) return "instrument table paragraph wrong";
    if (u16(f, 36) * 16 != v.order_block) return "order block paragraph wrong";
    const std::uint32_t records_end = v.records + 80u * v.instrument_count;
    // The table, filler and order reads that follow all lie before this end, so they rely on this
    // test.
    if (records_end > size) return "the records area passes the end of the file";

    // Pointer tables and the filler behind them.
    if (!all_zero(f.subspan(64 + 2u * v.pattern_count, instrument_table - 64 - 2u * v.pattern_count)))
        return "filler behind the pattern table";
    for (std::uint32_t i = 0; i < v.instrument_count; ++i) {
        if (u16(f, instrument_table + 2 * i) * 16 != v.records + 80 * i) return "instrument pointer wrong";
    }
    const std::uint32_t instrument_table_end = instrument_table + 2u * v.instrument_count;
    if (!all_zero(f.subspan(instrument_table_end, v.order_block - instrument_table_end)))
        return "filler behind the instrument table";

    // Order block: 32 zero bytes, entries of one pattern byte and four zeros,
    // the last one 255 and the one before it in use.
    if (!all_zero(f.subspan(v.order_block, 32))) return "order prefix not zero";
    for (std::uint32_t i = 0; i < v.order_count; ++i) {
        if (!all_zero(f.subspan(v.order_block + 32 + 5 * i + 1, 4))) return "order entry padding not zero";
    }
    const auto order_pattern = [&](std::uint32_t i) { return f[v.order_block + 32 + 5 * i]; };
    if (order_pattern(v.order_count - 1u) != 255) return "the last order entry is not 255";
    // With the minimum of two entries, the first may be 255 as well.
    if (v.order_count > 2 && order_pattern(v.order_count - 2u) == 255) return "order count too high";
    const std::uint32_t order_end = v.order_block + 32 + 5u * v.order_count;
    if (!all_zero(f.subspan(order_end, v.records - order_end))) return "filler behind the order block";

    // Pattern blocks follow the records, each on the paragraph after the one before.
    std::uint32_t expected = records_end;
    const std::uint32_t first_size = u32(f, 28);
    for (std::uint32_t i = 0; i < v.pattern_count; ++i) {
        const std::uint32_t at = u16(f, 64 + 2 * i) * 16;
        // If a pattern at 224 is 66 bytes long, the next must begin at 304, behind 14 zero bytes.
        if (at != round_up(expected)) return "pattern " + std::to_string(i) + " not where the one before ends";
        // Must precede the filler test, whose span reaches up to this offset. Beginning exactly at
        // the end is allowed for the empty block below.
        if (at > size) return "pattern " + std::to_string(i) + " begins past the end";
        if (!all_zero(f.subspan(expected, at - expected))) return "filler before pattern " + std::to_string(i);
        vop_block block{at, 0};
        // A lone pattern with size 0 in the header has no block at all, not even a length. Any
        // other length counts its own two bytes.
        const bool empty = i == 0 && v.pattern_count == 1 && first_size == 0;
        if (!empty) {
            if (size - at < 2) return "pattern " + std::to_string(i) + " has no length";
            block.length = u16(f, at);
            if (block.length > size - at) return "pattern " + std::to_string(i) + " passes the end";
            const std::string problem = check_pattern_block(f.subspan(at, block.length));
            if (!problem.empty()) return "pattern " + std::to_string(i) + ": " + problem;
        }
        if (i == 0 && block.length != first_size) return "first pattern size differs from block 0";
        v.patterns.push_back(block);
        expected = at + block.length;
    }

    // Sample blocks, one per record of type 1, in record order.
    for (std::uint32_t i = 0; i < v.instrument_count; ++i) {
        const std::uint32_t record = v.records + 80 * i;
        vop_block block{};
        if (f[record] == 1) {
            block.offset = u16(f, record + 14) * 16;
            block.length = u32(f, record + 16);
            // A type 1 record of length 0 must still point here, and it moves the running end up
            // to its offset.
            if (block.offset != round_up(expected)) return "sample " + std::to_string(i + 1) + " misplaced";
            // The offset is tested first so that the subtraction cannot wrap; adding the 32-bit
            // length to it could.
            if (block.offset > size || block.length > size - block.offset)
                return "sample " + std::to_string(i + 1) + " passes the end of the file";
            if (block.length > 0xFFFF) return "sample " + std::to_string(i + 1) + " too long";
            if (!all_zero(f.subspan(expected, block.offset - expected)))
                return "filler before sample " + std::to_string(i + 1);
            expected = block.offset + block.length;
        }
        // Pushed for records of other types too, so that sample i belongs to record i.
        v.samples.push_back(block);
    }
    // The last block gets no filler behind it, so even one extra byte fails.
    if (expected != size) return "the file does not end with its last block";
    return {};
}

}  // namespace vor2vop::fuzzing
