/*
 * Builds small songs in memory, plans or saves them, and compares the result with paragraph
 * numbers and offsets worked out by hand. base_song gives an empty song, give_pattern and
 * give_sample fill its slots, and save writes it into a scratch directory and reads the file back.
 * The expected order is header, pattern pointers, instrument pointers, order block, records,
 * packed patterns, then samples, with each block on a 16-byte paragraph. A change to the layout
 * therefore moves many of the numbers here at once, since a later block's position depends on the
 * sizes of those before it.
 */
#include "vop/save_song.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "io/bytes_output.hpp"
#include "song/paragraph_alloc.hpp"
#include "test_support.hpp"
#include "vop/instrument_records.hpp"
#include "vop/vop_layout.hpp"
#include "vop/vop_ranges.hpp"

namespace vor2vop {
namespace {

using ::testing::HasSubstr;
using testing::read_file;
using testing::recording_console;
using testing::scratch_dir;
using testing::u16_at;
using testing::u32_at;

// A pattern block of the given size; its bytes only need to be recognisable.
void give_pattern(song& s, std::size_t j, std::uint32_t size) {
    // The buffer has to exist before the loop writes into it. Block j starts with the value j * 31
    // and counts up modulo 256, so pattern 0 begins 0, 1, 2 and pattern 1 begins 31, 32, 33;
    // swapped or shifted blocks then fail a comparison.
    s.pattern_data[j] = alloc_paragraphs(static_cast<std::int32_t>(size));
    for (std::uint32_t i = 0; i < size; ++i) s.pattern_data[j].bytes[i] = static_cast<std::uint8_t>(j * 31 + i);
    s.pattern_size[j] = size;
}

// Fills a slot the way a loaded sample would: type 1, a length, and a buffer holding that many
// bytes. The length in the record and the size of the buffer agree here; the refusal cases break
// that agreement afterwards.
void give_sample(song& s, std::size_t slot, std::uint32_t length) {
    instrument_record& r = s.instruments[slot];
    r.type = 1;
    r.length = length;
    // A marker that the saved file must replace with the real paragraph while the song keeps it;
    // the worked example checks both.
    r.data_para = 0x222;
    r.volume = 50;
    r.c_speed = 8363;
    r.sample_name = {'s', static_cast<std::uint8_t>('0' + slot)};
    r.file_name = r.sample_name;
    s.sample_data[slot] = alloc_paragraphs(static_cast<std::int32_t>(length));
    for (std::uint32_t i = 0; i < length; ++i) s.sample_data[slot].bytes[i] = static_cast<std::uint8_t>(slot + i * 7);
}

// A song as the reader leaves it before patterns and samples: orders preset,
// slots 0 to 30 filled as empty.
std::unique_ptr<song> base_song() {
    auto s = std::make_unique<song>();
    // An entry left at zero would name pattern 0 and count as used, so the whole list is set to
    // no_pattern first.
    for (auto& entry : s->orders) entry.pattern = no_pattern;
    for (std::size_t i = 0; i < 31; ++i) {
        s->instruments[i].volume = 64;
        s->instruments[i].c_speed = 8192;
    }
    return s;
}

// Saves to a fresh directory and returns the bytes of the file. The directory object lives until
// the return value has been read, so the file is still there for read_file.
std::vector<std::uint8_t> save(const song& s) {
    scratch_dir dir;
    recording_console console;
    const std::string path = dir.file("OUT.VOP");
    // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void.
    EXPECT_TRUE(testing::save_to_file(s, path, console)) << console.err;
    EXPECT_EQ(console.out, "");
    return read_file(path);
}

// Both ends are inclusive, so from 38 to 41 checks four bytes. With to equal to from - 1 the range
// is empty and the answer is true. The caller must keep to below the size of the vector.
bool all_zero(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t to) {
    return std::all_of(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(to + 1),
                       [](std::uint8_t b) { return b == 0; });
}

// Two patterns of 150 and 300 bytes, samples of 1000 and 500 bytes in slots
// 0 and 2, orders 0, 1, 0, 1, tempo 96.
std::unique_ptr<song> worked_example() {
    auto s = base_song();
    s->tempo = 96;
    s->header.song_name = {'W', 'o', 'r', 'k', 'e', 'd'};
    s->header.tracker_name = {'T', 'R', 'K'};
    give_pattern(*s, 0, 150);
    give_pattern(*s, 1, 300);
    give_sample(*s, 0, 1000);
    give_sample(*s, 2, 500);
    const std::uint8_t order[] = {0, 1, 0, 1};
    for (std::size_t i = 0; i < 4; ++i) s->orders[i].pattern = order[i];
    return s;
}

// The plan can be followed by hand. The 64-byte header fills paragraphs 0 to 3, and each pointer
// table takes one more, which puts the order block at 6. That block is 32 + 5 * 5 = 57 bytes, or 4
// paragraphs, so the records start at 10. Three records of 80 bytes take 15 paragraphs, so pattern
// 0 is at 25; 150 bytes take 10, giving 35; 300 bytes take 19, giving 54; 1000 bytes take 63,
// giving 117.
TEST(PlanLayout, PlacesEveryBlockOfTheWorkedExampleBeforeAnythingIsWritten) {
    const auto s = worked_example();
    const layout_result plan = plan_layout(*s);
    ASSERT_EQ(plan.problem, "");
    const vop_layout& l = plan.layout;
    EXPECT_EQ(l.header.pattern_count, 2);
    // Slot 1 is empty but lies below the used slot 2, so it still gets a record.
    EXPECT_EQ(l.header.instrument_count, 3);
    // Four orders plus the closing 255 entry.
    EXPECT_EQ(l.header.order_count, 5);
    EXPECT_EQ(l.header.first_pattern_size, 150u);
    EXPECT_EQ(l.header.pattern_table_para, 4);
    EXPECT_EQ(l.header.instrument_table_para, 5);
    EXPECT_EQ(l.header.order_block_para, 6);
    EXPECT_EQ(l.records_para, 10);
    EXPECT_EQ(l.pattern_paras[0], 25);
    EXPECT_EQ(l.pattern_paras[1], 35);
    EXPECT_EQ(l.sample_paras[0], 54);
    // A slot without a sample gets paragraph 0 instead of the position of the next block.
    EXPECT_EQ(l.sample_paras[1], 0);
    EXPECT_EQ(l.sample_paras[2], 117);
    EXPECT_EQ(l.front_bytes, 400u);
    // The last block is not padded: 117 * 16 + 500 = 2372.
    EXPECT_EQ(l.file_bytes, 2372u);
}

// Checks two routes to the same bytes: the range list gathered in a bytes_output, and a real save
// read back from disk. Both must also agree with the size the plan gave beforehand.
TEST(VopRanges, GiveInMemoryTheBytesOfTheFile) {
    // The worked example, a song whose last pattern block is empty, and the
    // largest front: every slot of type 1 and every order entry used.
    std::vector<std::unique_ptr<song>> songs;
    songs.push_back(worked_example());
    songs.push_back(base_song());
    give_pattern(*songs.back(), 0, 100);
    give_pattern(*songs.back(), 5, 70);
    give_sample(*songs.back(), 3, 64);
    songs.push_back(base_song());
    // Each pattern has a different size, 66 bytes and up, so the blocks need different amounts of
    // padding.
    for (std::size_t j = 0; j < pattern_capacity; ++j)
        give_pattern(*songs.back(), j, 66 + static_cast<std::uint32_t>(j));
    for (std::size_t i = 0; i < instrument_capacity; ++i) give_sample(*songs.back(), i, 17);
    for (auto& entry : songs.back()->orders) entry.pattern = 7;
    for (const auto& s : songs) {
        const layout_result plan = plan_layout(*s);
        ASSERT_EQ(plan.problem, "");
        const auto ranges = std::make_unique<vop_ranges>(*s, plan.layout);
        EXPECT_LE(ranges->list().size(), vop_max_ranges);
        bytes_output in_memory("X.VOP");
        in_memory.append(ranges->list());
        const std::vector<std::uint8_t> file = save(*s);
        EXPECT_EQ(in_memory.size(), plan.layout.file_bytes);
        EXPECT_EQ(in_memory.take(), file);
    }
    EXPECT_EQ(plan_layout(*songs.back()).layout.front_bytes, vop_max_front_bytes);
}

// Walks the saved file from byte 0 to its end, gaps included, so stray bytes in the padding are
// caught as well. A block's offset is its paragraph times 16: the pattern table at 4 * 16 = 64,
// the instrument table at 80, the order block at 96 and the records at 160.
TEST(SaveSong, WorkedExampleLaysOutTwoThousandThreeHundredSeventyTwoBytes) {
    const auto s = worked_example();
    const std::vector<std::uint8_t> f = save(*s);
    ASSERT_EQ(f.size(), 2372u);

    EXPECT_TRUE(std::equal(s->header.song_name.begin(), s->header.song_name.end(), f.begin()));
    EXPECT_TRUE(std::equal(s->header.tracker_name.begin(), s->header.tracker_name.end(), f.begin() + 20));
    EXPECT_EQ(u32_at(f, 28), 150u);
    EXPECT_EQ(u16_at(f, 32), 4);
    EXPECT_EQ(u16_at(f, 34), 5);
    EXPECT_EQ(u16_at(f, 36), 6);
    EXPECT_TRUE(all_zero(f, 38, 41));
    EXPECT_EQ(f[42], 64);
    EXPECT_EQ(f[43], 96);
    EXPECT_EQ(u16_at(f, 44), 1);
    EXPECT_EQ(u16_at(f, 46), 0);
    EXPECT_EQ(u16_at(f, 48), 2);
    EXPECT_EQ(u16_at(f, 50), 3);
    EXPECT_EQ(u16_at(f, 52), 5);
    EXPECT_TRUE(all_zero(f, 54, 59));
    EXPECT_EQ(std::string(f.begin() + 60, f.begin() + 64), "BOLK");

    EXPECT_EQ(u16_at(f, 64), 25);
    EXPECT_EQ(u16_at(f, 66), 35);
    EXPECT_TRUE(all_zero(f, 68, 79));
    // Neighbouring records are 5 paragraphs apart because one record is 80 bytes.
    EXPECT_EQ(u16_at(f, 80), 10);
    EXPECT_EQ(u16_at(f, 82), 15);
    EXPECT_EQ(u16_at(f, 84), 20);
    // Covers the rest of the instrument table up to 95 and the 32 bytes that open the order block,
    // from 96 to 127.
    EXPECT_TRUE(all_zero(f, 86, 127));
    const std::uint8_t entries[] = {0, 1, 0, 1, 255};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(f[128 + 5 * i], entries[i]);
        EXPECT_TRUE(all_zero(f, 129 + 5 * i, 132 + 5 * i));
    }
    // Five entries of 5 bytes end at 128 + 25 = 153, and the padding runs to the records at 160.
    EXPECT_TRUE(all_zero(f, 153, 159));

    const struct {
        std::size_t slot, at;
        std::uint16_t data_para;
    } records[] = {{0, 160, 54}, {1, 240, 0}, {2, 320, 117}};
    for (const auto& r : records) {
        // A copy, so that only the expected record gets the paragraph in the file; the song's own
        // value is compared further down.
        instrument_record expected = s->instruments[r.slot];
        expected.data_para = r.data_para;
        const auto on_disk = encode_record(expected);
        EXPECT_TRUE(std::equal(on_disk.begin(), on_disk.end(), f.begin() + static_cast<long>(r.at))) << r.slot;
    }

    EXPECT_TRUE(std::ranges::equal(s->packed_pattern(0), std::span(f).subspan(400, 150)));
    // Pattern 0 ends at 400 + 150 = 550 and the next paragraph starts at 560, which leaves ten
    // bytes of padding.
    EXPECT_TRUE(all_zero(f, 550, 559));
    EXPECT_TRUE(std::ranges::equal(s->packed_pattern(1), std::span(f).subspan(560, 300)));
    EXPECT_TRUE(all_zero(f, 860, 863));
    EXPECT_TRUE(std::ranges::equal(s->sample(0), std::span(f).subspan(864, 1000)));
    EXPECT_TRUE(all_zero(f, 1864, 1871));
    EXPECT_TRUE(std::ranges::equal(s->sample(2), std::span(f).subspan(1872, 500)));

    // The song keeps its own data paragraphs, so a second save is identical.
    EXPECT_EQ(s->instruments[0].data_para, 0x222);
    EXPECT_EQ(s->instruments[2].data_para, 0x222);
    EXPECT_EQ(save(*s), f);
}

// With nothing in use, the tables still have one pattern pointer, one record and two order
// entries. The file is 16 * 9 + 80 = 224 bytes long, and the pattern pointer names paragraph 14,
// exactly at that end.
TEST(SaveSong, SongWithoutPatternsOrSamplesEndsWithItsRecords) {
    auto s = base_song();
    const std::vector<std::uint8_t> f = save(*s);
    // Header, a paragraph for each pointer table, 3 for the 42-byte order block, 1 record.
    const std::uint16_t records_para = 4 + 1 + 1 + 3;
    ASSERT_EQ(f.size(), 16u * records_para + 80);
    EXPECT_EQ(u32_at(f, 28), 0u);
    EXPECT_EQ(u16_at(f, 48), 1);
    EXPECT_EQ(u16_at(f, 50), 1);
    EXPECT_EQ(u16_at(f, 52), 2);
    EXPECT_EQ(u16_at(f, 64), records_para + 5);  // the empty pattern block is at the end
    EXPECT_EQ(u16_at(f, 80), records_para);
    // The first entry is the song's own unused one and the second, 5 bytes later, is the
    // terminator.
    EXPECT_EQ(f[96 + 32], 255);
    EXPECT_EQ(f[96 + 37], 255);
}

// A count is the highest used index plus one, and at least 1, so gaps are included. Patterns 0 and
// 5 give 6. Orders add one more for the terminator: a highest order of 3 gives 5 and 127 gives
// 129.
TEST(SaveSong, CountsLookDownFromTheTopOfEachTable) {
    const struct {
        const char* name;
        std::vector<std::size_t> patterns, samples, orders;
        std::uint16_t pattern_count, instrument_count, order_count;
    } cases[] = {
        {"empty", {}, {}, {}, 1, 1, 2},
        {"only entry 0", {0}, {0}, {0}, 1, 1, 2},
        {"gaps", {0, 5}, {2}, {0, 3}, 6, 3, 5},
        {"highest", {63}, {30}, {127}, 64, 31, 129},
    };
    for (const auto& c : cases) {
        auto s = base_song();
        for (const std::size_t j : c.patterns) give_pattern(*s, j, 66);
        for (const std::size_t slot : c.samples) give_sample(*s, slot, 32);
        // Pattern 1 is missing in these songs, which does not matter: an order counts as used when
        // it differs from no_pattern.
        for (const std::size_t i : c.orders) s->orders[i].pattern = 1;
        EXPECT_EQ(count_patterns(*s), c.pattern_count) << c.name;
        EXPECT_EQ(count_instruments(*s), c.instrument_count) << c.name;
        EXPECT_EQ(count_orders(*s), c.order_count) << c.name;
        const std::vector<std::uint8_t> f = save(*s);
        EXPECT_EQ(u16_at(f, 48), c.pattern_count) << c.name;
        EXPECT_EQ(u16_at(f, 50), c.instrument_count) << c.name;
        EXPECT_EQ(u16_at(f, 52), c.order_count) << c.name;
        // The terminator is the last counted entry, so it sits 5 * (count - 1) bytes after the 32
        // bytes that open the order block.
        EXPECT_EQ(f[16u * u16_at(f, 36) + 32 + 5 * (c.order_count - 1u)], 255) << c.name;
    }
}

// A pattern of size zero takes no paragraphs, so the position does not advance and pointers 1 to 4
// equal that of block 5.
TEST(SaveSong, AbsentPatternsShareTheParagraphOfTheNextBlock) {
    auto s = base_song();
    give_pattern(*s, 0, 100);
    give_pattern(*s, 5, 70);
    const std::vector<std::uint8_t> f = save(*s);
    const std::uint16_t block5 = u16_at(f, 64 + 10);
    for (std::size_t j = 1; j < 5; ++j) EXPECT_EQ(u16_at(f, 64 + 2 * j), block5) << j;
    EXPECT_EQ(block5, u16_at(f, 64) + 7);  // 100 bytes take 7 paragraphs
    EXPECT_TRUE(std::ranges::equal(s->packed_pattern(5), std::span(f).subspan(16u * block5, 70)));
}

// A paragraph holds eight 2-byte pointers. Eight patterns leave the instrument table at 5, while a
// ninth pushes it to 6 and the order block with it; nine instruments move just the order block,
// from 6 to 7.
TEST(SaveSong, TablesStartOnTheParagraphAfterThePreviousOne) {
    const struct {
        std::size_t patterns, instruments;
        std::uint16_t instrument_table_para, order_block_para;
    } cases[] = {{8, 1, 5, 6}, {9, 1, 6, 7}, {1, 8, 5, 6}, {1, 9, 5, 7}};
    for (const auto& c : cases) {
        auto s = base_song();
        for (std::size_t j = 0; j < c.patterns; ++j) give_pattern(*s, j, 66);
        // One sample in the highest slot is enough to raise the instrument count to the wanted
        // number.
        give_sample(*s, c.instruments - 1, 16);
        const std::vector<std::uint8_t> f = save(*s);
        EXPECT_EQ(u16_at(f, 34), c.instrument_table_para) << c.patterns << " " << c.instruments;
        EXPECT_EQ(u16_at(f, 36), c.order_block_para) << c.patterns << " " << c.instruments;
        // With eight patterns the table is full and the range runs from 80 to 79, which all_zero
        // accepts as empty.
        EXPECT_TRUE(all_zero(f, 64 + 2 * c.patterns, 16u * c.instrument_table_para - 1));
    }
}

// A size that is already a multiple of 16 gets no extra paragraph: 64 bytes are exactly 4. The
// data paragraph is read at offset 14 of each 80-byte record.
TEST(SaveSong, SampleOfWholeParagraphsIsFollowedDirectly) {
    auto s = base_song();
    give_sample(*s, 0, 64);
    give_sample(*s, 1, 5);
    const std::vector<std::uint8_t> f = save(*s);
    const std::uint16_t records_para = u16_at(f, 80);
    const std::uint16_t first = u16_at(f, 16u * records_para + 14);
    const std::uint16_t second = u16_at(f, 16u * records_para + 80 + 14);
    EXPECT_EQ(second, first + 4);
    EXPECT_EQ(f.size(), 16u * second + 5);
}

// Each case must fail, give its reason on the console and leave the directory empty. The messages
// number patterns from 0 but samples from 1, so slot 4 is reported as sample 5.
TEST(SaveSong, RefusesSongsBeyondTheFormatsLimitsWithoutAFile) {
    const struct {
        const char* name;
        void (*build)(song&);
        const char* why;
    } cases[] = {
        {"block past 1 MiB",
         [](song& s) {
             // Each sample takes 4096 paragraphs, so sixteen of them fill 1048576 bytes and the
             // seventeenth would begin past 1 MiB.
             for (std::size_t i = 0; i < 17; ++i) give_sample(s, i, 65535);
         },
         "1048576"},
        {"pattern of 64 KiB", [](song& s) { give_pattern(s, 0, 65536); }, "at most 65535"},
        {"sample of 64 KiB", [](song& s) { give_sample(s, 0, 65536); }, "at most 65535"},
        {"pattern shorter than its size",
         [](song& s) {
             give_pattern(s, 2, 66);
             // Well past the 66 bytes asked for, so rounding the buffer up to whole paragraphs
             // cannot hide the mismatch.
             s.pattern_size[2] = 200;
         },
         "pattern 2 holds fewer bytes than its size"},
        {"sample shorter than its length",
         [](song& s) {
             give_sample(s, 4, 20);
             s.instruments[4].length = 40;
         },
         "sample 5 holds fewer bytes than its length"},
        {"sample without a buffer",
         [](song& s) {
             give_sample(s, 1, 20);
             s.sample_data[1] = {};
         },
         "sample 2 holds fewer bytes than its length"},
    };
    for (const auto& c : cases) {
        auto s = base_song();
        c.build(*s);
        scratch_dir dir;
        recording_console console;
        EXPECT_FALSE(testing::save_to_file(*s, dir.file("BIG.VOP"), console)) << c.name;
        EXPECT_THAT(console.err, HasSubstr(c.why)) << c.name;
        EXPECT_TRUE(dir.listing().empty()) << c.name;
    }
    // Sixteen full samples still fit: the last begins below 1 MiB.
    auto s = base_song();
    // The sixteenth begins at 15 * 65536 = 983040 bytes plus the front part. The limit applies to
    // where a block begins, so the file itself may grow a little beyond 1 MiB.
    for (std::size_t i = 0; i < 16; ++i) give_sample(*s, i, 65535);
    EXPECT_GT(save(*s).size(), 1000000u);
}

}  // namespace
}  // namespace vor2vop
