/*
 * Checks the zeroed, paragraph-sized buffers that hold song data and the region that cuts many of
 * them from one block. The tests begin with single allocations, go on to the region's layout,
 * refusals and lifetime, and end with the sample pass that uses it. Some builds give every buffer
 * its own allocation; there regions_back_buffers() is false and the checks on addresses and room
 * are skipped.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "song/paragraph_alloc.hpp"
#include "test_support.hpp"
#include "vor/load_song.hpp"
#include "vor_builder.hpp"

namespace vor2vop {
namespace {

// The capacity is (count / 16 + 1) * 16, so an exact multiple still gains a whole paragraph: 15
// gives 16, but 16 gives 32. It is thus always larger than the count, and even a count of 0 yields
// a usable buffer.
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
    // Requests are counted from 0, so the first one below succeeds and the second is refused.
    faults.fail_allocations_from(1);
    EXPECT_TRUE(alloc_paragraphs(10));
    const paragraph_buffer refused = alloc_paragraphs(10);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.capacity, 0u);
}

bool all_zero(const paragraph_buffer& buffer) {
    return std::ranges::all_of(buffer.span(), [](std::uint8_t b) { return b == 0; });
}

// Tests only the buffer's first byte, against a half-open range: an address equal to start + size
// counts as outside.
bool inside(const paragraph_buffer& buffer, const std::uint8_t* start, std::size_t size) {
    return buffer.bytes.get() >= start && buffer.bytes.get() < start + size;
}

TEST(ParagraphRegion, HandsOutZeroedBuffersBackToBackThenAllocatesOnTheirOwn) {
    if (!regions_back_buffers()) GTEST_SKIP() << "this build keeps every buffer its own allocation";
    paragraph_region region;
    // A refused reservation of nothing doesn't use up the region's single block, so the next call
    // can still succeed.
    EXPECT_FALSE(region.reserve(0));
    ASSERT_TRUE(region.reserve(4000));
    EXPECT_FALSE(region.reserve(4000));  // a second block would strand the first one's buffers
    const std::size_t size = region.room();
    EXPECT_EQ(size, 4000u);

    const paragraph_buffer first = region.alloc(15);
    const paragraph_buffer second = region.alloc(16);
    const paragraph_buffer third = region.alloc(1602);
    ASSERT_TRUE(first && second && third);
    const std::uint8_t* start = first.bytes.get();
    EXPECT_EQ(second.bytes.get(), start + 16);
    EXPECT_EQ(third.bytes.get(), start + 48);
    // The requests of 15 and 16 take 16 + 32 = 48 bytes and 1602 takes 1616, which leaves 4000 -
    // 48 - 1616 = 2336.
    EXPECT_EQ(region.room(), size - 48 - 1616);
    // More than is left: a buffer of its own, and the region keeps its room.
    const paragraph_buffer beyond = region.alloc(static_cast<std::int32_t>(region.room()));
    ASSERT_TRUE(beyond);
    EXPECT_FALSE(inside(beyond, start, size));
    EXPECT_EQ(region.room(), size - 48 - 1616);
    for (const paragraph_buffer* buffer : {&first, &second, &third, &beyond}) EXPECT_TRUE(all_zero(*buffer));
    EXPECT_EQ(third.capacity, 1616u);
    // Asking for all 2336 remaining bytes needs (2336 / 16 + 1) * 16 = 2352, one paragraph more
    // than is left, so the request can't be met from the region.
    EXPECT_EQ(beyond.capacity, paragraph_capacity(size - 48 - 1616));
}

TEST(ParagraphRegion, TheGateStillRefusesAnySingleBufferAndOnlyTheRegionsOwnCallsCutFromIt) {
    paragraph_region region;
    const bool reserved = region.reserve(4096);  // refused where buffers stay separate
    EXPECT_EQ(reserved, regions_back_buffers());
    paragraph_buffer first, third;
    {
        testing::fault_scope faults;
        // Refuses requests of this one size. The region has ample room for 1234 bytes at that
        // point, so the refusal shows that its cuts pass the same gate as separate allocations.
        faults.fail_allocations_of(1234);
        first = region.alloc(10);
        EXPECT_FALSE(region.alloc(1234));
        third = region.alloc(20);
        ASSERT_TRUE(first && third);
        // The refused request took no room.
        if (reserved) {
            EXPECT_EQ(third.bytes.get(), first.bytes.get() + 16);
        }
    }
    const paragraph_buffer apart = alloc_paragraphs(10);
    ASSERT_TRUE(apart);
    if (reserved) {
        EXPECT_FALSE(inside(apart, first.bytes.get(), 4096));
        // Only the two successful cuts count, 16 for the request of 10 and 32 for that of 20; the
        // separate buffer took nothing.
        EXPECT_EQ(region.room(), 4096u - 48);
    }
}

TEST(ParagraphRegion, ItsBuffersKeepTheBlockAfterTheRegionIsGone) {
    // Declared outside the inner block so that it outlives the region.
    paragraph_buffer kept;
    {
        paragraph_region region;
        region.reserve(4096);
        paragraph_buffer dropped = region.alloc(100);
        kept = region.alloc(1000);
        ASSERT_TRUE(dropped && kept);
        // Lets go of a neighbour from the same block while the region still exists; the block must
        // survive that too.
        dropped = {};
    }
    // Written and read whole after the region and its other buffer let go.
    std::ranges::fill(kept.span(), std::uint8_t{0x5A});
    EXPECT_TRUE(std::ranges::all_of(kept.span(), [](std::uint8_t b) { return b == 0x5A; }));
}

TEST(ParagraphRegion, TheSamplePassCutsEverySampleFromOneRegionOfTheSong) {
    tools::vor_source source;
    source.patterns.assign(2, tools::empty_source_pattern());
    source.instruments[0].sample.assign(300, 1);
    source.instruments[4].sample.assign(1234, 2);
    source.instruments[30].sample.assign(65535, 3);
    const auto loaded = testing::load_source(tools::build_vor(source));
    ASSERT_EQ(loaded.result, load_outcome::loaded);
    const song& s = *loaded.s;
    EXPECT_EQ(s.sample(4).size(), 1234u);
    EXPECT_TRUE(std::ranges::all_of(s.sample(30), [](std::uint8_t b) { return b == 3; }));
    // The sample fills indexes 0 to 65534, so this is the one spare byte of its 65536, and it must
    // still be zero.
    EXPECT_EQ(s.sample_data[30].bytes[65535], 0);
    if (!regions_back_buffers()) return;
    // Samples lie in instrument order, each rounded up: 300 takes 304 bytes and 1234 takes 1248.
    // The instruments between them have no sample and take no room.
    EXPECT_EQ(s.sample_data[4].bytes.get(), s.sample_data[0].bytes.get() + 304);
    EXPECT_EQ(s.sample_data[30].bytes.get(), s.sample_data[4].bytes.get() + 1248);
    for (std::size_t j = 0; j < 2; ++j) {
        // Pattern buffers must not start anywhere in the span the three samples cover.
        EXPECT_FALSE(inside(s.pattern_data[j], s.sample_data[0].bytes.get(), 304 + 1248 + 65536)) << j;
    }
}

TEST(ParagraphRegion, ASampleRegionIsSizedForExactlyTheSamplesItsRecordsName) {
    song s;
    EXPECT_FALSE(reserve_sample_memory(s).reserved());  // no samples, no region
    s.instruments[0].length = 300;
    s.instruments[4].length = 1234;
    // Only the lengths are set here, with no sample bytes loaded, so the size has to come from the
    // records alone: 304 + 1248, with nothing to spare.
    const paragraph_region region = reserve_sample_memory(s);
    EXPECT_EQ(region.reserved(), regions_back_buffers());
    if (region.reserved()) {
        EXPECT_EQ(region.room(), 304u + 1248u);
    }
}

TEST(Song, StartsWithEveryTableAtItsInitialValue) {
    // Declared without braces, so the values checked come from the type's own initialisers and not
    // from zeroing at this spot.
    const song s;
    EXPECT_EQ(s.tempo, 0);
    for (std::size_t j = 0; j < pattern_capacity; ++j) {
        EXPECT_FALSE(s.pattern_data[j]);
        EXPECT_EQ(s.pattern_size[j], 0u);
    }
    EXPECT_TRUE(std::ranges::all_of(s.orders, [](const order_entry& e) { return e.pattern == 0; }));
    EXPECT_TRUE(
        std::ranges::all_of(s.instruments, [](const instrument_record& r) { return r == instrument_record{}; }));
}

}  // namespace
}  // namespace vor2vop
