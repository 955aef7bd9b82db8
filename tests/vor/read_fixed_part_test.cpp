/*
 * Tests how the first 1168 bytes of a song file are read: header, 31 instrument entries and 128
 * orders. Most tests build an image with build_vor, patch or cut it where needed, and load it
 * through load_source, which returns the result, the song and the captured console. The entry
 * tests call instrument_from_entry directly on 32 handmade bytes. Between them they fix which
 * files are refused, with what text, and which values are changed on the way into the song.
 */
#include "vor/read_fixed_part.hpp"

#include <gtest/gtest.h>

#include "test_support.hpp"
#include "vor/load_song.hpp"
#include "vor_builder.hpp"

namespace vor2vop {
namespace {

using testing::fresh_song;
using testing::load_source;
using testing::recording_console;
using testing::scratch_dir;
using testing::write_file;
using tools::build_vor;
using tools::vor_source;

// A wrong type or version byte, a file too short to hold them, one ending
// inside the fixed part, or too many patterns: refused with one line on
// standard error; the smallest whole songs beside them load.
TEST(LoadSong, RefusesWhatIsNotAWholeVorSongInOneLine) {
    // One case: the image, the expected outcome and the exact diagnostic without its prefix. The
    // whole error text is compared, so a second line would fail the test.
    struct refusal {
        std::string name;
        std::vector<std::uint8_t> bytes;
        load_outcome result;
        std::string diagnostic;  // after "vor2vop: PATH: "; empty for a song that loads
    };
    std::vector<refusal> cases;
    // Each pair has at least one byte other than 2; the first two have just one wrong, so testing
    // either byte alone would not be enough.
    const struct { std::uint8_t type, version; } marks[] = {{2, 1}, {1, 2}, {0, 0}, {3, 3}, {255, 2}};
    for (const auto& m : marks) {
        vor_source source;
        source.type = m.type;
        source.version = m.version;
        cases.push_back({"type " + std::to_string(m.type) + ", version " + std::to_string(m.version), build_vor(source),
                         load_outcome::not_vor,
                         "not a VOR song: type byte " + std::to_string(m.type) + ", version byte " +
                             std::to_string(m.version) + " (both must be 2)"});
    }
    // A default source has no patterns or samples, so its image is just the fixed part: 48 + 31 *
    // 32 + 128 = 1168 bytes.
    const std::vector<std::uint8_t> fixed_part = build_vor(vor_source{});
    // The length must not exceed the 1168 bytes of the image, or the end iterator would lie
    // outside it.
    const auto cut = [&](std::size_t length) {
        return std::vector<std::uint8_t>(fixed_part.begin(), fixed_part.begin() + static_cast<long>(length));
    };
    // Up to 30 bytes the type and version cannot both be read, so the file counts as not a VOR
    // song. From 31 bytes on they can, and the complaint becomes a truncated header; 1167 is one
    // byte short of a file that loads.
    for (const std::size_t length : {0u, 29u, 30u}) {
        cases.push_back({std::to_string(length) + " bytes", cut(length), load_outcome::not_vor,
                         "not a VOR song: the file is only " + std::to_string(length) + " bytes long"});
    }
    for (const std::size_t length : {31u, 48u, 600u, 1167u}) {
        cases.push_back({std::to_string(length) + " bytes", cut(length), load_outcome::truncated_header,
                         "truncated: the file ends at byte " + std::to_string(length) +
                             ", before the end of its order list at byte 1168"});
    }
    cases.push_back({"the fixed part alone", fixed_part, load_outcome::loaded, ""});
    vor_source patterns;
    patterns.patterns.assign(64, tools::empty_source_pattern());
    cases.push_back({"64 patterns", build_vor(patterns), load_outcome::loaded, ""});
    // Adds one to the 64 patterns already there, so the two cases lie on either side of the limit.
    patterns.patterns.push_back(tools::empty_source_pattern());
    cases.push_back({"65 patterns", build_vor(patterns), load_outcome::too_many_patterns,
                     "the song has 65 patterns; at most 64 can be converted"});

    for (const refusal& c : cases) {
        SCOPED_TRACE(c.name);
        const auto l = load_source(c.bytes);
        EXPECT_EQ(l.result, c.result);
        EXPECT_EQ(l.console.out, "");
        EXPECT_EQ(l.console.err, c.diagnostic.empty() ? "" : "vor2vop: " + l.path + ": " + c.diagnostic + "\n");
    }
}

// The orders are still 0, where a successful load would have set unused ones to 255. A load that
// fails to open its file must therefore return before it presets anything.
TEST(LoadSong, MissingFileFailsAndLeavesTheSongUntouched) {
    scratch_dir dir;
    auto s = fresh_song();
    recording_console console;
    EXPECT_EQ(load_song(*s, *testing::fresh_workspace(), input::file(dir.file("NONE.VOR")), console),
              load_outcome::failed);
    EXPECT_EQ(console.out, "");
    EXPECT_EQ(console.err,
              "vor2vop: " + dir.file("NONE.VOR") + ": cannot open: " + testing::missing_file_text() + "\n");
    for (const order_entry& entry : s->orders) EXPECT_EQ(entry.pattern, 0);
}

TEST(LoadSong, TakesHeaderBytesTempoAndOrders) {
    vor_source source;
    // A zero and a 0xFF inside the name show that it is copied as raw bytes and not cut like a C
    // string.
    source.song_name = {'a', 'b', 'c', 0,   0xFF, 'x', 'y', 'z', 'a', 'b',
                        'c', 'd', 'e', 'f', 'g',  'h', 'i', 'j', 'k', 'l'};
    source.tracker_name = {'T', 'R', 'A', 'C', 'K', 'E', 'R', '!'};
    source.tempo = 0;
    // Order 99 is stored as 255. Other values pass unchanged, even 200, which is beyond the 64
    // patterns a song can have.
    source.orders[0] = 99;
    source.orders[1] = 255;
    source.orders[2] = 200;
    source.orders[3] = 0;
    source.orders[127] = 7;
    std::vector<std::uint8_t> bytes = build_vor(source);
    // Overwrites header bytes that must affect neither the outcome nor the fields checked below.
    for (const std::size_t ignored : {28u, 31u, 34u, 40u, 47u}) bytes[ignored] = 0xA5;
    const auto l = load_source(bytes);
    ASSERT_EQ(l.result, load_outcome::loaded);
    EXPECT_EQ(l.s->header.song_name, source.song_name);
    EXPECT_EQ(l.s->header.tracker_name, source.tracker_name);
    EXPECT_EQ(l.s->tempo, 0);
    EXPECT_EQ(l.s->orders[0].pattern, 255);
    EXPECT_EQ(l.s->orders[1].pattern, 255);
    EXPECT_EQ(l.s->orders[2].pattern, 200);
    EXPECT_EQ(l.s->orders[3].pattern, 0);
    EXPECT_EQ(l.s->orders[126].pattern, 255);
    EXPECT_EQ(l.s->orders[127].pattern, 7);
    // The file holds 128 orders, so the rest of the song's longer list must keep the unused mark.
    for (std::size_t i = 128; i < order_capacity; ++i) EXPECT_EQ(l.s->orders[i].pattern, 255) << i;
    EXPECT_EQ(l.console.err, "");
}

// Lays out one instrument entry by hand: 13 name bytes, the disk byte, four little-endian words
// from offset 14, the volume at 22 and the speed at 24. The bytes left over get non-zero filler,
// so a field read from the wrong place shows up.
std::array<std::uint8_t, 32> entry_bytes(std::array<std::uint8_t, 13> name, std::uint16_t data_para,
                                         std::uint16_t length, std::uint16_t loop_start, std::uint16_t loop_end) {
    std::array<std::uint8_t, 32> entry{};
    std::copy(name.begin(), name.end(), entry.begin());
    entry[13] = 9;  // disk
    const std::uint16_t words[] = {data_para, length, loop_start, loop_end};
    for (std::size_t i = 0; i < 4; ++i) {
        entry[14 + 2 * i] = static_cast<std::uint8_t>(words[i]);
        entry[15 + 2 * i] = static_cast<std::uint8_t>(words[i] >> 8);
    }
    entry[22] = 200;  // volume, taken without a limit
    entry[23] = 0x77;
    // Low byte first: 0x20AB is 8363.
    entry[24] = 0xAB;  // speed 8363
    entry[25] = 0x20;
    for (std::size_t i = 26; i < 32; ++i) entry[i] = 0x55;
    return entry;
}

// A loop end of 65535 means no loop, and is stored as 0 with the flag clear. A loop end of 0 is an
// ordinary value and keeps the flag set, so the flag and not the stored end tells the two apart.
TEST(InstrumentFromEntry, FillsEveryFieldAndAppliesTheLoopRule) {
    // All 13 bytes are used, without a closing zero; the full array must arrive in both name
    // fields.
    const std::array<std::uint8_t, 13> name = {'N', 'O', 'Z', 'E', 'R', 'O', 'B', 'Y', 'T', 'E', 'S', '!', '!'};
    const struct {
        std::uint16_t loop_end;
        std::uint32_t stored_loop_end;
        std::uint8_t flags;
    } cases[] = {{65535, 0, 0}, {0, 0, 1}, {300, 300, 1}};
    for (const auto& c : cases) {
        const instrument_record r = instrument_from_entry(entry_bytes(name, 0x10, 1000, 12, c.loop_end));
        EXPECT_EQ(r.type, 1);
        EXPECT_EQ(r.sample_name, name);
        EXPECT_EQ(r.file_name, name);
        EXPECT_EQ(r.disk, 9);
        EXPECT_EQ(r.data_para, 0x10);
        EXPECT_EQ(r.length, 1000u);
        EXPECT_EQ(r.loop_start, 12u);
        EXPECT_EQ(r.loop_end, c.stored_loop_end);
        EXPECT_EQ(r.flags, c.flags);
        EXPECT_EQ(r.volume, 200);
        EXPECT_EQ(r.c_speed, 8363u);
    }
}

// Either missing value is enough to drop the whole entry, including its name, loop and disk. What
// remains is the default record with volume 64 and speed 8192.
TEST(InstrumentFromEntry, NoLengthOrNoDataParagraphGivesTheEmptyRecord) {
    instrument_record empty;
    empty.volume = 64;
    empty.c_speed = 8192;
    const std::array<std::uint8_t, 13> name = {'n', 'a', 'm', 'e'};
    EXPECT_EQ(instrument_from_entry(entry_bytes(name, 5, 0, 1, 2)), empty);
    EXPECT_EQ(instrument_from_entry(entry_bytes(name, 0, 100, 1, 2)), empty);
}

// Slots the file describes but leaves unused get the empty record with volume 64. Slots from 31 up
// have no entry in the file and must stay equal to a default record, so the two kinds of unused
// slot differ.
TEST(LoadSong, FillsSlotsZeroToThirtyAndLeavesTheRestZero) {
    vor_source source;
    source.instruments[30].sample = {1, 2, 3};
    const auto l = load_source(build_vor(source));
    ASSERT_EQ(l.result, load_outcome::loaded);
    EXPECT_EQ(l.s->instruments[30].type, 1);
    EXPECT_EQ(l.s->instruments[29].type, 0);
    EXPECT_EQ(l.s->instruments[29].volume, 64);
    for (std::size_t i = 31; i < instrument_capacity; ++i) EXPECT_EQ(l.s->instruments[i], instrument_record{}) << i;
}

}  // namespace
}  // namespace vor2vop
