/*
 * Tests the 64-byte VOP header as a view over file bytes and as a decoded set of fields. Headers
 * of converted songs are decoded and encoded again, the view is asked for on spans just too short
 * and just long enough, and each count is tried at the limits of its range. The views point into
 * the vectors the tests hold, so those vectors have to outlive them.
 */
#include "vop/header_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/little_endian.hpp"
#include "vop_fixtures.hpp"

namespace vor2vop {
namespace {

TEST(VopHeader, EncodingTheDecodedHeaderOfAConvertedFileGivesItsBytesBack) {
    tools::vor_source no_patterns;
    no_patterns.instruments[3].sample.assign(5, 1);
    // The second song has no patterns and a sample only in slot 3, so the round trip also covers a
    // header quite unlike the small song's.
    for (const tools::vor_source& source : {testing::small_source(), no_patterns}) {
        const std::vector<std::uint8_t> vop = testing::convert(tools::build_vor(source)).vop;
        const auto bytes = std::span(vop).first<vop_header_bytes>();
        const vop_header h = header_view::of(bytes)->fields();
        const auto again = encode_header(h);
        // Equal bytes show that decoding drops nothing the header stores; the next check shows
        // that the encoded header decodes to the same fields.
        EXPECT_TRUE(std::ranges::equal(again, bytes));
        EXPECT_EQ(header_view::of(again)->fields(), h);
    }
    const std::vector<std::uint8_t> small = testing::convert(tools::build_vor(testing::small_source())).vop;
    const vop_header h = header_view::of(small)->fields();
    EXPECT_EQ(h.first_pattern_size, 82u);
    // Paragraph 4 is byte 64, directly behind the header.
    EXPECT_EQ(h.pattern_table_para, 4);
    EXPECT_EQ(h.instrument_table_para, 5);
    EXPECT_EQ(h.order_block_para, 6);
    EXPECT_EQ(h.tempo, 96);
    EXPECT_EQ(h.pattern_count, 2);
    EXPECT_EQ(h.instrument_count, 3);
    // The three orders 0 1 0 and the closing 255 entry.
    EXPECT_EQ(h.order_count, 4);
}

TEST(VopHeader, IsThereOnlyWhenTheFileHoldsItsSixtyFourBytes) {
    const std::vector<std::uint8_t> vop = testing::convert(tools::build_vor(testing::small_source())).vop;
    EXPECT_FALSE(header_view::of(std::span(vop).first(vop_header_bytes - 1)));
    const auto header = header_view::of(std::span(vop).first(vop_header_bytes));
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->has_signature());
    EXPECT_TRUE(header->has_fixed_values());
    // The same address means that the view refers to the file's bytes and holds no copy of them.
    EXPECT_EQ(header->bytes().data(), vop.data());
}

TEST(VopHeader, EachCountIsHeldToItsOwnRange) {
    const std::vector<std::uint8_t> sound = testing::convert(tools::build_vor(testing::small_source())).vop;
    // The values sit on both sides of each limit. Only the range matters here: an instrument count
    // of 99 is usable although the file has just three records.
    const struct {
        std::uint32_t at;
        std::uint16_t value;
        bool usable;
    } cases[] = {
        {vop_pattern_count_at, 0, false},    {vop_pattern_count_at, 64, true},    {vop_pattern_count_at, 65, false},
        {vop_instrument_count_at, 0, false}, {vop_instrument_count_at, 99, true}, {vop_instrument_count_at, 100, false},
        {vop_order_count_at, 1, false},      {vop_order_count_at, 2, true},       {vop_order_count_at, 256, true},
        {vop_order_count_at, 257, false},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> file = sound;
        store_u16(std::span(file).subspan(c.at), c.value);
        const header_view header = *header_view::of(file);
        EXPECT_EQ(header.counts_usable(), c.usable) << c.at << ": " << c.value;
        for (const header_count& count : header.counts()) {
            // One count is changed at a time, so the other two must stay usable whatever the
            // value; only the changed one follows the table.
            EXPECT_EQ(count.usable(), count.at != c.at || c.usable) << count.name << " " << c.value;
            if (count.at == c.at) {
                EXPECT_EQ(count.value, c.value) << count.name;
            }
        }
    }
}

}  // namespace
}  // namespace vor2vop
