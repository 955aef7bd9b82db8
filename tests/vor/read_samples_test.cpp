/*
 * Tests that sample data reaches the song unchanged, in a separate buffer for each slot, even when
 * blocks overlap or the file ends early. Images come from build_vor and are then patched in place:
 * slot n has its entry at byte 48 + 32 * n, with the data paragraph at offset 14 and the length at
 * 16.
 */
#include "vor/read_samples.hpp"

#include <gtest/gtest.h>

#include <numeric>

#include "test_support.hpp"
#include "vor/load_song.hpp"
#include "vor_builder.hpp"

namespace vor2vop {
namespace {

using tools::vor_source;

using testing::load_source;

// Copies the slot's bytes into a vector so that tests can compare them with ==.
std::vector<std::uint8_t> sample_of(const song& s, std::size_t slot) {
    const auto bytes = s.sample(slot);
    return {bytes.begin(), bytes.end()};
}

TEST(ReadSamples, LoadsEveryByteValueUnchangedIntoAZeroTailedBuffer) {
    vor_source source;
    std::vector<std::uint8_t> all_values(512);
    std::iota(all_values.begin(), all_values.end(), 0);  // 0..255 twice
    // Turns the first half around, so the block holds 255 down to 0 and then 0 up to 255.
    std::reverse(all_values.begin(), all_values.begin() + 256);
    source.instruments[0].sample = all_values;
    // 0x1A ends a file in text mode on some systems and 0x00 ends a C string; neither may cut the
    // sample short.
    source.instruments[3].sample = {0x1A, 0x00, 0xFF};
    const auto l = load_source(tools::build_vor(source));
    ASSERT_EQ(l.result, load_outcome::loaded);
    EXPECT_EQ(sample_of(*l.s, 0), all_values);
    EXPECT_EQ(sample_of(*l.s, 3), (std::vector<std::uint8_t>{0x1A, 0x00, 0xFF}));
    // 512 / 16 + 1 = 33 paragraphs. Even a length that is a multiple of 16 gets one more, so there
    // is a zero byte after the data.
    EXPECT_EQ(l.s->sample_data[0].capacity, 528u);
    EXPECT_EQ(l.s->sample_data[0].bytes[512], 0);
    for (const std::size_t empty : {1u, 2u, 4u, 30u}) EXPECT_FALSE(l.s->sample_data[empty]) << empty;
    EXPECT_EQ(l.console.err, "");
}

TEST(ReadSamples, SharedAndOverlappingBlocksEachGetTheirOwnBuffer) {
    vor_source source;
    source.instruments[0].sample = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    std::vector<std::uint8_t> bytes = tools::build_vor(source);
    // Slots 1 and 2 point at slot 0's block; slot 2 starts one paragraph later.
    const std::uint16_t para = static_cast<std::uint16_t>(bytes[48 + 14] | (bytes[48 + 15] << 8));
    for (const std::size_t slot : {1u, 2u}) {
        const std::uint16_t at = static_cast<std::uint16_t>(para + (slot == 2 ? 1 : 0));
        bytes[48 + 32 * slot + 14] = static_cast<std::uint8_t>(at);
        bytes[48 + 32 * slot + 15] = static_cast<std::uint8_t>(at >> 8);
        // Sets just the low byte of the length; the high byte is still zero from the empty entry.
        bytes[48 + 32 * slot + 16] = 2;
    }
    const auto l = load_source(bytes);
    ASSERT_EQ(l.result, load_outcome::loaded);
    EXPECT_EQ(sample_of(*l.s, 1), (std::vector<std::uint8_t>{1, 2}));
    // One paragraph is 16 bytes, so slot 2 starts at the seventeenth value.
    EXPECT_EQ(sample_of(*l.s, 2), (std::vector<std::uint8_t>{17, 18}));
    EXPECT_NE(l.s->sample_data[0].bytes.get(), l.s->sample_data[1].bytes.get());
}

// Covers both ways of running out of file: a sample cut off part way and one that begins beyond
// the end. Both load at full length with zeros for what is missing, and each gives its own
// warning.
TEST(ReadSamples, BytesPastTheEndOfTheFileStayZero) {
    vor_source source;
    source.instruments[0].sample.assign(40, 0x77);
    std::vector<std::uint8_t> bytes = tools::build_vor(source);
    bytes.resize(bytes.size() - 10);  // the block now ends 10 bytes past the end
    // Slot 1 begins beyond the end of the file.
    bytes[48 + 32 + 14] = 0xFF;
    // Together with the byte before it this is paragraph 0x0FFF, or byte 65520, far past the end
    // of this small file.
    bytes[48 + 32 + 15] = 0x0F;
    bytes[48 + 32 + 16] = 20;
    const auto l = load_source(bytes);
    ASSERT_EQ(l.result, load_outcome::loaded);
    std::vector<std::uint8_t> expected(40, 0x77);
    std::fill(expected.end() - 10, expected.end(), 0);
    EXPECT_EQ(sample_of(*l.s, 0), expected);
    EXPECT_EQ(sample_of(*l.s, 1), std::vector<std::uint8_t>(20, 0));
    const std::string subject = "vor2vop: " + l.path;
    const std::size_t file_size = bytes.size();
    // The block was the last in the file, so after losing 10 of its 40 bytes it begins 30 before
    // the new end.
    EXPECT_EQ(l.console.err,
              subject + ": warning: sample 1 (40 bytes at byte " + std::to_string(file_size - 30) +
                  ") runs past the end of the file (" + std::to_string(file_size) +
                  " bytes); its last 10 bytes are zero\n" + subject +
                  ": warning: sample 2 (20 bytes at byte 65520) begins at or past the end of the file (" +
                  std::to_string(file_size) + " bytes); all its bytes are zero\n");
    EXPECT_EQ(l.console.out, "");
}

// 65535 is the largest length a 16-bit field holds. 65535 / 16 + 1 gives 4096 paragraphs, so the
// capacity is 65536, one more than 16 bits can express.
TEST(ReadSamples, LongestSampleGetsFourThousandNinetySixParagraphs) {
    vor_source source;
    source.instruments[5].sample.assign(65535, 0x42);
    const auto l = load_source(tools::build_vor(source));
    ASSERT_EQ(l.result, load_outcome::loaded);
    EXPECT_EQ(l.s->instruments[5].length, 65535u);
    EXPECT_EQ(l.s->sample_data[5].capacity, 65536u);
    EXPECT_EQ(sample_of(*l.s, 5), std::vector<std::uint8_t>(65535, 0x42));
}

}  // namespace
}  // namespace vor2vop
