/*
 * Builds the expected result in one pass, refusing bad headers before any table is read. Patterns
 * are packed first, then the instrument table gives the records and zero-padded samples, then the
 * order list is trimmed. Sample positions depend on the pattern sizes and on the three counts, so
 * the paragraph numbers go into the records last, in a walk over the finished blocks.
 */
#include "vor_expectation.hpp"

#include <algorithm>

namespace vor2vop::fuzzing {

namespace {

// Lies outside 0 to 255, so no real byte can be mistaken for it.
constexpr int missing = -1;

struct source_bytes {
    std::span<const std::uint8_t> data;
    int at(std::size_t i) const { return i < data.size() ? data[i] : missing; }
    // Unlike at, this has no bounds check. It is called only once the file is known to hold 1168
    // bytes, and the last instrument field read ends at byte 1034.
    std::uint32_t u16(std::size_t i) const { return static_cast<std::uint32_t>(data[i] | (data[i + 1] << 8)); }
};

void put16(std::span<std::uint8_t> out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}
void put32(std::span<std::uint8_t> out, std::size_t at, std::uint32_t v) {
    put16(out, at, v & 0xFFFF);
    put16(out, at + 2, v >> 16);
}

// The five fields of one converted source cell; a missing byte counts as
// all bits set, but gives no instrument.
std::array<std::uint8_t, 5> convert_cell(int b0, int b1, int b2, int b3) {
    const int note = (b0 == missing || b0 == 254) ? 255 : b0;
    const int instrument = b1 == missing ? 0 : b1 / 8;
    const int low = b1 == missing ? 7 : b1 % 8;
    const int high = b2 == missing ? 0xF8 : (b2 & 0xF0) >> 1;
    // The volume is split over two bytes. With b1 = 0x0C and b2 = 0x31, the instrument is 1, the
    // volume 4 + 24 = 28 and the command 1.
    int volume = low + high;
    if (volume == 65) volume = 255;
    const int command = b2 == missing ? 15 : b2 % 16;
    const int info = b3 == missing ? 255 : b3;
    return {static_cast<std::uint8_t>(note), static_cast<std::uint8_t>(instrument), static_cast<std::uint8_t>(volume),
            static_cast<std::uint8_t>(command), static_cast<std::uint8_t>(info)};
}

// A cell wholly past the end becomes command 15 with info 255, three bytes packed, so a pattern
// entirely past the end takes 2 + 64 * 13 = 834 bytes.
std::vector<std::uint8_t> packed_source_pattern(const source_bytes& src, std::size_t first) {
    std::vector<std::uint8_t> out = {0, 0};
    for (std::size_t row = 0; row < 64; ++row) {
        for (std::size_t ch = 0; ch < 4; ++ch) {
            const std::size_t at = first + 16 * row + 4 * ch;
            const auto c = convert_cell(src.at(at), src.at(at + 1), src.at(at + 2), src.at(at + 3));
            const bool note_group = c[0] != 255 || c[1] != 0;
            const bool volume = c[2] != 255;
            const bool command_group = c[3] != 0 || c[4] != 0;
            // An empty cell adds nothing. Any other has at least one group bit set, so its first
            // byte is never the 0 that ends a row, even in channel 0.
            if (!note_group && !volume && !command_group) continue;
            out.push_back(static_cast<std::uint8_t>(ch | (note_group ? 0x20 : 0) | (volume ? 0x40 : 0) |
                                                    (command_group ? 0x80 : 0)));
            if (note_group) out.insert(out.end(), {c[0], c[1]});
            if (volume) out.push_back(c[2]);
            if (command_group) out.insert(out.end(), {c[3], c[4]});
        }
        out.push_back(0);
    }
    // The length counts its own two bytes: a pattern of empty cells gives 66.
    put16(out, 0, static_cast<std::uint32_t>(out.size()));
    return out;
}

std::uint32_t round_up(std::uint32_t at) { return (at + 15) / 16 * 16; }

}  // namespace

expected_song expect_conversion(std::span<const std::uint8_t> data) {
    const source_bytes src{data};
    expected_song e;
    if (src.at(29) != 2 || src.at(30) != 2) {
        e.result = outcome::not_vor;
        return e;
    }
    if (data.size() < 1168) {
        e.result = outcome::truncated_header;
        return e;
    }
    e.source_patterns = data[33];
    if (e.source_patterns > 64) {
        e.result = outcome::too_many_patterns;
        return e;
    }
    std::copy(data.begin(), data.begin() + 28, e.names.begin());
    e.tempo = data[32];

    for (unsigned p = 0; p < e.source_patterns; ++p) {
        e.patterns.push_back(packed_source_pattern(src, 1168 + 1024 * std::size_t{p}));
    }
    e.source_cut_short = data.size() < 1168 + 1024 * std::size_t{e.source_patterns};
    // With no source patterns the count is still 1, which reserves a pointer in the layout, while
    // patterns stays empty and no block is placed.
    e.pattern_count = static_cast<std::uint16_t>(e.source_patterns == 0 ? 1 : e.source_patterns);

    std::array<std::array<std::uint8_t, 80>, 31> records{};
    std::array<std::vector<std::uint8_t>, 31> samples;
    e.instrument_count = 1;
    for (std::size_t i = 0; i < 31; ++i) {
        const std::size_t entry = 48 + 32 * i;
        const std::span<std::uint8_t> r{records[i]};
        const std::uint32_t para = src.u16(entry + 14);
        const std::uint32_t length = src.u16(entry + 16);
        if (length == 0 || para == 0) {
            r[28] = 64;
            put32(r, 32, 8192);
            continue;
        }
        const std::uint32_t loop_end = src.u16(entry + 20);
        r[0] = 1;
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(entry), 13, r.begin() + 1);
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(entry), 13, r.begin() + 48);
        put32(r, 16, length);
        put32(r, 20, src.u16(entry + 18));
        put32(r, 24, loop_end == 0xFFFF ? 0 : loop_end);
        r[28] = data[entry + 22];
        r[30] = data[entry + 13];
        r[31] = loop_end == 0xFFFF ? 0 : 1;
        put32(r, 32, src.u16(entry + 24));
        // The bytes inside the file, then zeros for the rest.
        const std::size_t first = std::size_t{para} * 16;
        samples[i].assign(length, 0);
        // Keeps the subtraction from wrapping. With para 75, length 100 and a file of 1230 bytes,
        // 30 bytes are copied and 70 stay zero.
        if (first < data.size()) {
            const std::size_t present = std::min<std::size_t>(length, data.size() - first);
            std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(first), present, samples[i].begin());
        }
        if (first + length > data.size()) e.source_cut_short = true;
        // Ends as the highest used slot plus one, so empty slots below it keep their records.
        if (i > 0) e.instrument_count = static_cast<std::uint16_t>(i + 1);
    }
    e.records.assign(records.begin(), records.begin() + e.instrument_count);
    e.samples.assign(samples.begin(), samples.begin() + e.instrument_count);

    e.order_count = 2;
    std::array<std::uint8_t, 256> orders;
    orders.fill(255);
    for (std::size_t i = 0; i < 128; ++i) {
        const std::uint8_t b = data[1040 + i];
        orders[i] = b == 99 ? 255 : b;
        // Keeps one 255 after the last used entry: 0, 1, 99 and then only 255 gives a count of 3.
        // Entry 127 gives 129, still inside the 256 filled above.
        if (i > 0 && orders[i] != 255) e.order_count = static_cast<std::uint16_t>(i + 2);
    }
    e.orders.assign(orders.begin(), orders.begin() + e.order_count);

    // Every block must begin within the first 65536 paragraphs. A record of
    // type 1 points at the paragraph where its sample block begins.
    std::uint32_t end = round_up(64 + 2u * e.pattern_count) + round_up(2u * e.instrument_count) +
                        round_up(32 + 5u * e.order_count) + 80u * e.instrument_count;
    // With one pattern, one instrument and two orders, end is 80 + 16 + 48 + 80 = 224, so the
    // first pattern begins at paragraph 14.
    bool fits = true;
    for (const auto& pattern : e.patterns) {
        fits = fits && round_up(end) / 16 <= 0xFFFF;
        end = round_up(end) + static_cast<std::uint32_t>(pattern.size());
    }
    for (std::size_t i = 0; i < e.instrument_count; ++i) {
        if (e.records[i][0] != 1) continue;
        fits = fits && round_up(end) / 16 <= 0xFFFF;
        put16(e.records[i], 14, round_up(end) / 16);
        end = round_up(end) + static_cast<std::uint32_t>(e.samples[i].size());
    }
    if (!fits) e.result = outcome::does_not_fit;
    return e;
}

}  // namespace vor2vop::fuzzing
