/*
 * Checks the arithmetic that turns byte counts into 16-byte paragraphs, and the positions of the
 * fixed blocks built on it, with tables of hand-computed cases.
 */
#include "vop/vop_format.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vor2vop {
namespace {

// The two largest inputs would overflow if 15 were added before dividing: top - 14 + 15 wraps to
// 0.
TEST(Paragraphs, CountingThemRoundsUpAndCannotWrap) {
    constexpr std::size_t top = std::numeric_limits<std::size_t>::max();
    const struct {
        std::size_t bytes, paragraphs;
    } cases[] = {
        {0, 0}, {1, 1}, {15, 1}, {16, 1}, {17, 2}, {top - 15, top / 16}, {top - 14, top / 16 + 1}, {top, top / 16 + 1},
    };
    for (const auto& c : cases) EXPECT_EQ(paragraphs_for(c.bytes), c.paragraphs) << c.bytes;
    EXPECT_EQ(byte_of(0xFFFF), 1048560u);
}

// Checks the sums at the points where a table spills over. In the last row, 64 pointers take 8
// paragraphs (4 + 8 = 12), 99 take 13 (25), the order block of 32 + 5 * 256 bytes takes 82 (107),
// and 99 records take 495 (602).
TEST(VopLayout, FixedBlocksFollowEachOtherOnParagraphs) {
    const struct {
        std::uint32_t patterns, instruments, orders;
        vop_fixed_layout expected;
    } cases[] = {
        {2, 3, 5, {5, 6, 10, 25}},  // two patterns, three records, five orders
        {8, 1, 2, {5, 6, 9, 14}},   // eight pointers fill paragraph 4 exactly
        {9, 1, 2, {6, 7, 10, 15}},  // a ninth spills into paragraph 5
        {1, 8, 2, {5, 6, 9, 49}},   // eight records fill one paragraph of pointers
        {64, 99, 256, {12, 25, 107, 602}},
    };
    for (const auto& c : cases) {
        const vop_fixed_layout l = fixed_layout(c.patterns, c.instruments, c.orders);
        EXPECT_EQ(l.instrument_table_para, c.expected.instrument_table_para) << c.patterns;
        EXPECT_EQ(l.order_block_para, c.expected.order_block_para) << c.instruments;
        EXPECT_EQ(l.records_para, c.expected.records_para) << c.orders;
        EXPECT_EQ(l.first_pattern_para, c.expected.first_pattern_para);
    }
}

}  // namespace
}  // namespace vor2vop
