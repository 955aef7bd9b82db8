/*
 * Tests the path from four source bytes to a packed pattern. cell_from_source is checked alone
 * first, then whole files are loaded and the stored blocks are unpacked again and compared cell by
 * cell. The source has four channels and the grid 32, so the others must come out empty.
 */
#include "vor/read_patterns.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "codec/packed_pattern.hpp"
#include "test_support.hpp"
#include "vor/load_song.hpp"
#include "vor_builder.hpp"

namespace vor2vop {
namespace {

using ::testing::StartsWith;
using tools::vor_source;

constexpr int eof = end_of_file;

// The volume is split: its low three bits come from the second byte and the rest from the high
// half of the third. In the first row 0x0C gives instrument 1 and 4, and 0x81 gives 64 and command
// 1, so the volume is 68. A result of 65 means no volume and becomes 255, while 64 and 66 are
// kept. A missing byte is not the same as 0xFF, which is why the third byte's absence yields 0xF8.
TEST(CellFromSource, ConvertsTheFourSourceBytes) {
    const struct {
        int b0, b1, b2, b3;
        cell expected;
    } cases[] = {
        {0x32, 0x0C, 0x81, 0x05, {50, 1, 68, 1, 5}},
        {0xFF, 0x01, 0x80, 0x00, {255, 0, 255, 0, 0}},  // the source's empty cell
        {0xFE, 0x00, 0x00, 0x00, {255, 0, 0, 0, 0}},    // volume 0 stays a volume
        {0x40, 0xFF, 0xFF, 0x12, {64, 31, 127, 15, 18}},
        {0, 0x01, 0x80, 0, {0, 0, 255, 0, 0}},      // note 0 kept
        {253, 0x01, 0x80, 0, {253, 0, 255, 0, 0}},  // note 253 kept
        {0xFF, 0x00, 0x80, 0, {255, 0, 64, 0, 0}},  // volume 64 kept
        {0xFF, 0x02, 0x80, 0, {255, 0, 66, 0, 0}},  // volume 66 kept
        // Bytes past the end of the file.
        {0x10, 0x08, 0x00, eof, {0x10, 1, 0, 0, 255}},
        {0x10, 0x08, eof, eof, {0x10, 1, 0xF8, 15, 255}},
        {0x10, eof, eof, eof, {0x10, 0, 255, 15, 255}},
        {eof, eof, eof, eof, {255, 0, 255, 15, 255}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cell_from_source(c.b0, c.b1, c.b2, c.b3), c.expected) << c.b0 << " " << c.b1 << " " << c.b2;
    }
}

using testing::load_source;

TEST(ReadPatterns, StoresEachPatternPackedWithChannelsFourUpEmpty) {
    vor_source source;
    source.patterns.assign(3, tools::empty_source_pattern());
    // The source cell is addressed by row and then channel, while grid_index takes the channel
    // first; this cell is found again at grid_index(3, 5).
    tools::set_source_cell(source.patterns[1], 5, 3, tools::source_cell(0x31, 2, 40, 0xC, 0x20));
    tools::set_source_cell(source.patterns[2], 63, 0, {0xFE, 0, 0, 0});
    const auto l = load_source(tools::build_vor(source));
    ASSERT_EQ(l.result, load_outcome::loaded);

    // An empty pattern packs to 66 bytes. A cell with all its fields adds 6, and one with just a
    // volume adds 2.
    const std::uint32_t sizes[] = {66, 66 + 6, 66 + 2};
    for (std::size_t p = 0; p < 3; ++p) {
        EXPECT_EQ(l.s->pattern_size[p], sizes[p]) << p;
        ASSERT_TRUE(l.s->pattern_data[p]);
        EXPECT_EQ(l.s->pattern_data[p].capacity, (sizes[p] / 16 + 1) * 16);
    }
    for (std::size_t p = 3; p < pattern_capacity; ++p) {
        EXPECT_FALSE(l.s->pattern_data[p]);
        EXPECT_EQ(l.s->pattern_size[p], 0u);
    }
    cell_grid grid;
    // The result is the unpacked size: 32 channels * 64 rows * 5 bytes.
    ASSERT_EQ(unpack_pattern(l.s->packed_pattern(1), grid), 10240u);
    cell_grid expected;
    expected.fill(empty_cell);
    expected[grid_index(3, 5)] = {0x31, 2, 40, 0xC, 0x20};
    EXPECT_EQ(grid, expected);
    // The grid left behind is the last pattern's, with channels 4 to 31 empty.
    for (std::size_t ch = 4; ch < grid_channels; ++ch)
        for (std::size_t row = 0; row < grid_rows; ++row) ASSERT_EQ(l.workspace->grid[grid_index(ch, row)], empty_cell);
}

// The header claims two patterns but the file stops after the fixed part. The load still succeeds
// with a warning, and the four source channels fill with the cell that missing bytes produce.
TEST(ReadPatterns, PatternsPastTheEndOfTheFileReadAsAllBitsSet) {
    vor_source source;
    source.pattern_count_override = 2;
    const auto l = load_source(tools::build_vor(source));
    ASSERT_EQ(l.result, load_outcome::loaded);
    EXPECT_EQ(l.console.out, "");
    EXPECT_THAT(l.console.err, StartsWith("vor2vop: " + l.path +
                                          ": warning: the file ends at byte 1168, where pattern 0 of 2 should begin"));
    for (std::size_t p = 0; p < 2; ++p) {
        // Each of the 4 * 64 cells packs to 3 bytes, so the size is 66 + 768 = 834.
        EXPECT_EQ(l.s->pattern_size[p], 834u);
        cell_grid grid;
        ASSERT_EQ(unpack_pattern(l.s->packed_pattern(p), grid), 10240u);
        for (std::size_t ch = 0; ch < 4; ++ch)
            for (std::size_t row = 0; row < grid_rows; ++row)
                ASSERT_EQ(grid[grid_index(ch, row)], (cell{255, 0, 255, 15, 255}));
    }
}

}  // namespace
}  // namespace vor2vop
