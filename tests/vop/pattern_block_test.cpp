#include "vop/pattern_block.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "base/little_endian.hpp"
#include "vop/vop_format.hpp"

namespace vor2vop {
namespace {

// A block at paragraph 1 of a file of the given size, its length field
// stating stated; what the view gives of it.
TEST(PatternBlock, ItsPackedPatternMustFitItsRoomAndItsOwnLengthField) {
    const struct {
        std::size_t file_bytes;
        std::uint16_t stated;
        bool has_length, has_packed;
    } cases[] = {
        {16, 0, false, false},                  // the file ends where the block begins
        {17, 0, false, false},                  // one byte of the length field
        {18, 2, true, true},                    // a length field and nothing else
        {18, 1, true, false},                   // shorter than its own length field
        {40, 24, true, true},                   // up to the end of the file
        {40, 25, true, false},                  // one byte past it
        {16 + 0xFFFF + 9, 0xFFFF, true, true},  // the largest block, the file going on
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> file(c.file_bytes, 0xAA);
        if (c.file_bytes >= 18) store_u16(std::span(file).subspan(16), c.stated);
        const pattern_block block = pattern_block::at(file, 1);
        EXPECT_EQ(block.room().at, 16u);
        EXPECT_LE(block.room().bytes.size(), std::size_t{vop_max_block_bytes});
        EXPECT_EQ(block.stated_length().has_value(), c.has_length) << c.file_bytes;
        const auto packed = block.packed();
        ASSERT_EQ(packed.has_value(), c.has_packed) << c.file_bytes << " " << c.stated;
        if (packed) {
            EXPECT_EQ(packed->data(), file.data() + 16);
            EXPECT_EQ(packed->size(), c.stated);
        }
    }
}

TEST(PatternBlock, BeginningPastTheEndOfTheFileItHasNoRoom) {
    const std::vector<std::uint8_t> file(20);
    const pattern_block block = pattern_block::at(file, 0xFFFF);
    EXPECT_TRUE(block.room().bytes.empty());
    EXPECT_FALSE(block.stated_length());
    EXPECT_FALSE(block.packed());
}

}  // namespace
}  // namespace vor2vop
