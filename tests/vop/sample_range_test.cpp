#include "vop/sample_range.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vor2vop {
namespace {

TEST(SampleRange, LiesAtItsDataParagraphAndIsCutWhereTheFileEnds) {
    const struct {
        std::uint16_t data_para;
        std::uint32_t length;
        bool whole;
        byte_stretch within;
    } cases[] = {
        {2, 16, true, {32, 48}},                // up to the end of a 48-byte file
        {2, 17, false, {32, 48}},               // one byte past it
        {3, 0, true, {48, 48}},                 // nothing, at the very end
        {4, 1, false, {48, 48}},                // beginning past the end
        {0xFFFF, 0xFFFFFFFF, false, {48, 48}},  // the largest numbers a record holds
    };
    const std::vector<std::uint8_t> file(48);
    for (const auto& c : cases) {
        instrument_record r;
        r.data_para = c.data_para;
        r.length = c.length;
        const sample_range range(r);
        const auto bytes = range.in(file);
        ASSERT_EQ(bytes.has_value(), c.whole) << c.data_para << " " << c.length;
        if (bytes) {
            EXPECT_EQ(bytes->data(), file.data() + range.begin());
        }
        EXPECT_EQ(range.within(file.size()), c.within) << c.data_para << " " << c.length;
    }
}

}  // namespace
}  // namespace vor2vop
