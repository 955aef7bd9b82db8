/*
 * Checks the packing of a grid of 32 channels by 64 rows into bytes and back, against byte strings
 * worked out by hand and by round trips. A packed pattern is a two-byte little-endian length that
 * counts itself, then for each row its records and a zero byte. A record's first byte holds the
 * channel in its low five bits, with 0x20 for note and instrument, 0x40 for volume and 0x80 for
 * the last two fields. Unpacking is also fed wrong lengths, unusual orders and cut-off data.
 */
#include "codec/packed_pattern.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vor2vop {
namespace {

cell_grid empty_grid() {
    cell_grid grid;
    grid.fill(empty_cell);
    return grid;
}

// Trimming to the returned length lets one vector comparison check length and bytes together; a
// refusal, returned as 0, gives an empty vector.
std::vector<std::uint8_t> pack(const cell_grid& grid) {
    std::vector<std::uint8_t> out(largest_packed_pattern);
    const std::uint16_t length = pack_pattern(grid, out);
    out.resize(length);
    return out;
}

TEST(PackPattern, EmptyGridPacksToLengthAndSixtyFourRowEnds) {
    std::vector<std::uint8_t> expected(66, 0);
    expected[0] = 0x42;
    EXPECT_EQ(pack(empty_grid()), expected);
    EXPECT_EQ(packed_size(empty_grid()), 66);
}

TEST(PackPattern, WorkedExampleOfThreeCellsIsSeventyNineBytes) {
    cell_grid grid = empty_grid();
    grid[grid_index(0, 0)] = {0x40, 3, 255, 1, 6};
    grid[grid_index(1, 0)] = {255, 0, 0x20, 0, 0};
    grid[grid_index(31, 63)] = {1, 2, 3, 4, 5};

    // 0xA0 is 0x80 + 0x20 on channel 0: volume 255 is the empty value, so no volume byte follows.
    // 0x41 is 0x40 on channel 1, then a zero ends row 0.
    std::vector<std::uint8_t> expected = {0x4F, 0x00, 0xA0, 0x40, 0x03, 0x01, 0x06, 0x41, 0x20, 0x00};
    // Rows 1 to 62 are empty. The total is 2 + 5 + 2 + 1 + 62 + 6 + 1 = 79, or 0x4F.
    expected.insert(expected.end(), 62, 0x00);
    expected.insert(expected.end(), {0xFF, 0x01, 0x02, 0x03, 0x04, 0x05, 0x00});
    EXPECT_EQ(pack(grid), expected);
    EXPECT_EQ(packed_size(grid), 79);
}

// A group is left out only when all its fields are empty: 255 for note and volume, 0 for the rest.
// A lone instrument therefore brings the empty note 255 along.
TEST(PackPattern, StoresEachGroupWholeWhenAnyOfItsFieldsDiffers) {
    const struct {
        std::size_t channel;
        cell c;
        std::vector<std::uint8_t> record;
    } cases[] = {
        {2, {0, 0, 255, 0, 0}, {0x22, 0, 0}},          // note 0 is a note
        {2, {255, 0, 0, 0, 0}, {0x42, 0}},             // volume 0 is a volume
        {3, {255, 1, 255, 0, 0}, {0x23, 255, 1}},      // instrument alone
        {3, {255, 0, 255, 0, 7}, {0x83, 0, 7}},        // info alone
        {0, {255, 0, 9, 0, 0}, {0x40, 9}},             // channel 0, volume only
        {31, {1, 2, 3, 4, 5}, {0xFF, 1, 2, 3, 4, 5}},  // channel 31, everything
    };
    for (const auto& c : cases) {
        cell_grid grid = empty_grid();
        grid[grid_index(c.channel, 10)] = c.c;
        std::vector<std::uint8_t> expected(66, 0);
        expected.insert(expected.begin() + 2 + 10, c.record.begin(), c.record.end());
        expected[0] = static_cast<std::uint8_t>(expected.size());
        EXPECT_EQ(pack(grid), expected) << "channel " << c.channel;
        EXPECT_EQ(packed_size(grid), expected.size());
    }
}

// A full cell costs 6 bytes, so 4 channels take 2 + 64 + 4 * 64 * 6 = 1602 and 32 take 12354.
TEST(PackPattern, FullGridsReachTheLargestSizes) {
    const struct {
        std::size_t channels;
        std::uint16_t length;
    } cases[] = {{4, 1602}, {32, 12354}};
    for (const auto& c : cases) {
        cell_grid grid = empty_grid();
        for (std::size_t ch = 0; ch < c.channels; ++ch)
            for (std::size_t row = 0; row < grid_rows; ++row) grid[grid_index(ch, row)] = {1, 2, 3, 4, 5};
        const std::vector<std::uint8_t> packed = pack(grid);
        EXPECT_EQ(packed.size(), c.length);
        EXPECT_EQ(packed[0] | (packed[1] << 8), c.length);
        EXPECT_EQ(packed_size(grid), c.length);
        cell_grid back;
        // The result is the size of the unpacked grid, 32 * 64 * 5 bytes, whatever the packed
        // length was.
        EXPECT_EQ(unpack_pattern(packed, back), 10240u);
        EXPECT_EQ(back, grid);
    }
}

TEST(PackPattern, RefusesAndStaysInsideABufferTooSmall) {
    cell_grid grid = empty_grid();
    for (std::size_t ch = 0; ch < grid_channels; ++ch)
        for (std::size_t row = 0; row < grid_rows; ++row) grid[grid_index(ch, row)] = {1, 2, 3, 4, 5};
    // The packing buffer the conversion uses is 12304 bytes; a full grid needs 12354.
    for (const std::size_t room :
         {std::size_t{0}, std::size_t{1}, std::size_t{65}, std::size_t{12304}, std::size_t{12353}}) {
        // The 64 bytes past the offered room hold 0xEE, so a write beyond the span is caught while
        // still inside the vector.
        std::vector<std::uint8_t> buffer(room + 64, 0xEE);
        EXPECT_EQ(pack_pattern(grid, std::span(buffer).first(room)), 0) << room;
        for (std::size_t i = room; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xEE) << room;
    }
    std::vector<std::uint8_t> exact(12354);
    EXPECT_EQ(pack_pattern(grid, exact), 12354);
}

TEST(PackPattern, RandomGridsRoundTripAndSizeMatches) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 200; ++trial) {
        cell_grid grid = empty_grid();
        const int density = trial % 10;  // from nearly empty to dense
        for (cell& c : grid) {
            if (static_cast<int>(random() % 10) >= density) continue;
            const auto pick = [&](std::uint8_t empty) {
                return random() % 2 ? empty : static_cast<std::uint8_t>(random());
            };
            c = {pick(255), pick(0), pick(255), pick(0), pick(0)};
        }
        const std::vector<std::uint8_t> packed = pack(grid);
        ASSERT_EQ(packed_size(grid), packed.size());
        cell_grid back;
        // Stale contents, so that a cell the unpacker fails to clear breaks the comparison.
        back.fill(cell{1, 1, 1, 1, 1});
        ASSERT_EQ(unpack_pattern(packed, back), 10240u);
        ASSERT_EQ(back, grid);
    }
}

TEST(UnpackPattern, OverwritesTheWholeGridAndIgnoresTheLengthField) {
    std::vector<std::uint8_t> packed(66, 0);
    // The right length, one too small and one far past the data: the 64 row ends alone decide
    // where unpacking stops.
    for (const std::uint16_t stated : {std::uint16_t{66}, std::uint16_t{0}, std::uint16_t{0xFFFF}}) {
        packed[0] = static_cast<std::uint8_t>(stated);
        packed[1] = static_cast<std::uint8_t>(stated >> 8);
        cell_grid grid;
        grid.fill(cell{1, 2, 3, 4, 5});
        EXPECT_EQ(unpack_pattern(packed, grid), 10240u);
        EXPECT_EQ(grid, empty_grid());
    }
}

TEST(UnpackPattern, AcceptsRecordsOutOfOrderAndRepeatedChannels) {
    // Row 0: channel 5 note group, channel 1 volume, channel 5 volume.
    std::vector<std::uint8_t> packed = {0, 0, 0x25, 60, 2, 0x41, 10, 0x45, 33, 0};
    packed.insert(packed.end(), 63, 0);
    cell_grid grid;
    EXPECT_EQ(unpack_pattern(packed, grid), 10240u);
    cell_grid expected = empty_grid();
    // The second record for channel 5 adds its volume and leaves note 60 and instrument 2 from the
    // first in place.
    expected[grid_index(5, 0)] = {60, 2, 33, 0, 0};
    expected[grid_index(1, 0)] = {255, 0, 10, 0, 0};
    EXPECT_EQ(grid, expected);
}

TEST(UnpackPattern, StopsAtTheEndOfWhatItIsGiven) {
    // Each input ends before its 64th row end, so the result is 0. The last one's 0xFF calls for
    // five bytes and only three follow.
    const std::vector<std::vector<std::uint8_t>> truncated = {
        {},
        {0x42},
        {0x42, 0x00},                      // no rows at all
        std::vector<std::uint8_t>(65, 0),  // 63 row ends
        {0x00, 0x00, 0xFF, 1, 2, 3},       // a record cut short
    };
    for (const auto& bytes : truncated) {
        // A copy of exactly the given size, so reading past it is an error the
        // sanitizers would see.
        const std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), exact.get());
        cell_grid grid;
        EXPECT_EQ(unpack_pattern(std::span(exact.get(), bytes.size()), grid), 0u) << bytes.size();
    }
}

}  // namespace
}  // namespace vor2vop
