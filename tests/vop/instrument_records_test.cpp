/*
 * Checks the 80-byte instrument record in both directions: a record with every field set is
 * encoded, compared with a byte image written out by hand, and decoded back to an equal record.
 */
#include "vop/instrument_records.hpp"

#include <gtest/gtest.h>

namespace vor2vop {
namespace {

TEST(InstrumentRecord, EncodesEveryFieldAtItsOffsetLittleEndian) {
    instrument_record r;
    r.type = 1;
    // 13 letters fill the field completely, leaving no room for a closing zero.
    r.file_name = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M'};
    r.sample_name = r.file_name;
    r.data_para = 0x1234;
    r.length = 0x00005678;
    r.loop_start = 0x0A0B0C0D;
    r.loop_end = 0x01020304;
    r.volume = 0x40;
    r.disk = 0x7E;
    r.flags = 1;
    r.c_speed = 0x00002000;

    const auto bytes = encode_record(r);
    // Starts as zeros, so bytes that belong to no field, such as 29, 36 to 47 and 61 to 79, must
    // be encoded as zero.
    std::array<std::uint8_t, 80> expected{};
    expected[0] = 1;
    for (std::size_t i = 0; i < 13; ++i) expected[1 + i] = expected[48 + i] = static_cast<std::uint8_t>('A' + i);
    // Four different byte values make a swapped order visible: 0x0A0B0C0D must appear as 0D 0C 0B
    // 0A.
    const std::pair<std::size_t, std::array<std::uint8_t, 4>> words[] = {{16, {0x78, 0x56, 0, 0}},
                                                                         {20, {0x0D, 0x0C, 0x0B, 0x0A}},
                                                                         {24, {0x04, 0x03, 0x02, 0x01}},
                                                                         {32, {0, 0x20, 0, 0}}};
    for (const auto& [at, value] : words)
        std::copy(value.begin(), value.end(), expected.begin() + static_cast<long>(at));
    expected[14] = 0x34;
    expected[15] = 0x12;
    expected[28] = 0x40;
    expected[30] = 0x7E;
    expected[31] = 1;
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(decode_record(bytes), r);
}

}  // namespace
}  // namespace vor2vop
