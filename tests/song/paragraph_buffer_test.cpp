#include "song/paragraph_buffer.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "test_support.hpp"

namespace vor2vop {
namespace {

TEST(AllocParagraphs, GivesCountOverSixteenPlusOneZeroedParagraphs) {
    const struct {
        std::int32_t count;
        std::size_t capacity;
    } cases[] = {{0, 16}, {15, 16}, {16, 32}, {17, 32}, {66, 80}, {1602, 1616}, {12288, 12304}, {65535, 65536}};
    for (const auto& c : cases) {
        const paragraph_buffer buffer = alloc_paragraphs(c.count);
        ASSERT_TRUE(buffer) << c.count;
        EXPECT_EQ(buffer.capacity, c.capacity) << c.count;
        EXPECT_TRUE(std::ranges::all_of(buffer.span(), [](std::uint8_t b) { return b == 0; })) << c.count;
    }
}

TEST(AllocParagraphs, FailsAbsentWhenMemoryRunsOutOrCountIsNegative) {
    EXPECT_FALSE(alloc_paragraphs(-1));
    testing::fault_scope faults;
    faults.fail_allocations_from(1);
    EXPECT_TRUE(alloc_paragraphs(10));
    const paragraph_buffer refused = alloc_paragraphs(10);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.capacity, 0u);
}

TEST(Song, StartsWithEveryTableAtItsInitialValue) {
    const song s;
    EXPECT_EQ(s.tempo, 0);
    for (std::size_t j = 0; j < pattern_capacity; ++j) {
        EXPECT_FALSE(s.pattern_data[j]);
        EXPECT_EQ(s.pattern_size[j], 0u);
    }
    EXPECT_TRUE(std::ranges::all_of(s.orders, [](const order_entry& e) { return e.pattern == 0; }));
    EXPECT_TRUE(std::ranges::all_of(s.pattern_grid, [](const cell& c) { return c == cell{0, 0, 0, 0, 0}; }));
    EXPECT_TRUE(std::ranges::all_of(s.instruments, [](const instrument_record& r) { return r == instrument_record{}; }));
    EXPECT_FALSE(s.scratch);
}

}  // namespace
}  // namespace vor2vop
