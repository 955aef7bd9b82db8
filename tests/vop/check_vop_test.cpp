/*
 * Tests check_vop from two sides: converter output must give no problem at all, and damaged copies
 * of it must give the expected problem at the expected offset. The damage table works on the
 * converted small song through offset constants, and the first test ties those constants to the
 * real output. The remaining tests cover the order of the problems, cells that earn only warnings,
 * and agreement with parse_vop on cut and altered files. Messages are compared as text, so a new
 * wording in the checker has to be repeated here.
 */
#include "vop/check_vop.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "codec/packed_pattern.hpp"
#include "report/compare_songs.hpp"
#include "song/paragraph_alloc.hpp"
#include "test_support.hpp"
#include "vop/parse_vop.hpp"
#include "vop/save_song.hpp"
#include "vop/vop_format.hpp"
#include "vop_fixtures.hpp"
#include "vor2vop/vopfile.hpp"

namespace vor2vop {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using testing::convert;
using ::testing::Field;
using ::testing::HasSubstr;
using testing::small_source;
using testing::u16_at;

// Gives one line per problem for failure messages, such as "42: ..." for an error at byte 42 and
// "202 warning: ..." for a warning at byte 202.
std::string listed(const std::vector<vop_problem>& problems) {
    std::string text;
    for (const vop_problem& p : problems) {
        text += std::to_string(p.offset) + (p.warning ? " warning: " : ": ") + p.what + "\n";
    }
    return text;
}

// Where the writer put the small song's blocks.
constexpr std::size_t order_at = 96;
// Two pattern pointers take 4 bytes from byte 64, and the next paragraph begins at 80. Three
// instrument pointers then end at 86, which puts the order block at 96.
constexpr std::size_t instrument_table_at = 80;
// Slots count from 0 while the messages count instruments from 1, so record_at(2) = 320 is the
// record of instrument 3. The order block has a 32-byte prefix and four 5-byte entries, ends at
// 148 and is filled up to 160.
std::size_t record_at(std::size_t slot) { return 160 + 80 * slot; }
constexpr std::size_t pattern0_at = 400;  // 82 bytes, then 14 bytes of filler
constexpr std::size_t pattern1_at = 496;  // 70 bytes
constexpr std::size_t sample1_at = 576;   // 100 bytes
constexpr std::size_t sample3_at = 688;   // 37 bytes; the file ends at 725

// Guards the constants above. When the writer's layout or the small song changes, this test tells
// that the offsets in the damage table are stale, rather than leaving dozens of table rows to fail
// without a clear cause.
TEST(CheckVop, TheSmallSongLiesWhereTheDamageTableExpectsIt) {
    const std::vector<std::uint8_t> f = convert(tools::build_vor(small_source())).vop;
    // Fatal on purpose: the lines below index the file at these offsets and would read outside a
    // shorter one.
    ASSERT_EQ(f.size(), sample3_at + 37);
    // Pointers in the file count paragraphs of 16 bytes, so the 5 stored at byte 34 means byte 80.
    EXPECT_EQ(u16_at(f, 34) * 16u, instrument_table_at);
    EXPECT_EQ(u16_at(f, 36) * 16u, order_at);
    EXPECT_EQ(u16_at(f, instrument_table_at) * 16u, record_at(0));
    EXPECT_EQ(u16_at(f, 64) * 16u, pattern0_at);
    EXPECT_EQ(u16_at(f, pattern0_at), 82u);
    EXPECT_EQ(u16_at(f, 66) * 16u, pattern1_at);
    EXPECT_EQ(u16_at(f, record_at(0) + 14) * 16u, sample1_at);
    EXPECT_EQ(u16_at(f, record_at(2) + 14) * 16u, sample3_at);
    // Pattern 0, row 0: 20 40 01 (channel 0), 41 30 (channel 1), 83 01 06 (channel 3), 00.
    const std::vector<std::uint8_t> row0(f.begin() + pattern0_at + 2, f.begin() + pattern0_at + 11);
    EXPECT_EQ(row0, (std::vector<std::uint8_t>{0x20, 0x40, 0x01, 0x41, 0x30, 0x83, 0x01, 0x06, 0x00}));
}

// Converter output is well formed, without even a warning, and holds the
// same song as its source.
TEST(CheckVop, ConvertedSongsAreWellFormedAndTheSameSong) {
    using namespace tools;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> sources;
    sources.emplace_back("small", build_vor(small_source()));
    sources.emplace_back("no patterns, no samples", build_vor(vor_source{}));
    {
        // Slots 0 to 3 stay empty ahead of the two samples, so the file carries records without a
        // sample as well.
        vor_source s;
        s.instruments[4].sample.assign(48, 7);  // a length on a paragraph boundary
        s.instruments[5].sample.assign(3, 9);
        sources.emplace_back("samples without patterns", build_vor(s));
    }
    {
        // Nine patterns push the instrument table to paragraph 6; eight
        // records fill the instrument table's paragraph exactly.
        vor_source s;
        // Nine pointers take 18 bytes from byte 64 and end at 82, so the next paragraph start is
        // 96, which is paragraph 6. Eight pointers would have ended exactly at 80.
        s.patterns.assign(9, empty_source_pattern());
        for (std::size_t p = 0; p < 9; ++p) {
            // Each pattern gets one cell in a different row, with the channel cycling through 0 to
            // 3 and the note rising from 0 to 128 in steps of 16. Command 15 and info 255 are the
            // highest values a VOR cell and a byte can hold.
            set_source_cell(s.patterns[p], p, p % 4, source_cell(static_cast<std::uint8_t>(p * 16), 8, 0, 15, 255));
        }
        // 17 bytes are one more than a paragraph. Using slot 7 makes the record count eight, with
        // seven empty records in front.
        s.instruments[7].sample.assign(17, 1);
        s.instruments[7].loop_end = 0;  // loops, with loop end 0
        for (std::size_t i = 0; i < 128; ++i) s.orders[i] = static_cast<std::uint8_t>(i % 9);
        sources.emplace_back("nine patterns, eight records, a full order list", build_vor(s));
    }
    {
        vor_source s = small_source();
        std::vector<std::uint8_t> bytes = build_vor(s);
        bytes.resize(1168 + 1024 + 501);  // inside a cell of pattern 1; the samples are lost too
        sources.emplace_back("source ends inside its patterns", bytes);
    }
    {
        vor_source s = small_source();
        std::vector<std::uint8_t> bytes = build_vor(s);
        bytes.resize(bytes.size() - 20);  // the last sample runs past the end
        sources.emplace_back("source ends inside a sample", bytes);
    }
    // The trace name tells which source failed, since all of them run through the same lines.
    for (const auto& [name, vor] : sources) {
        SCOPED_TRACE(name);
        const testing::conversion c = convert(vor);
        const std::vector<vop_problem> problems = check_vop(c.vop);
        EXPECT_TRUE(problems.empty()) << listed(problems);
        const auto out = testing::parsed(c.vop);
        // The comparison is with the song as load_song left it, not with the VOR bytes. A source
        // that was cut short is therefore held to what the reader made of it.
        const song_differences d = compare_songs(*c.source, *out, 5);
        EXPECT_EQ(d.total, 0u) << (d.first.empty() ? "" : d.first[0]);
    }
}

// Also decides what has_errors must answer for the whole file, not just how the one matched
// problem is marked.
enum class finding { error, warning };
// Damage to a pointer or a length can bring further problems along, which among_others allows.
// With alone, the expected problem must be the whole list, as for input that is not taken for a
// VOP file in the first place.
enum class shown { among_others, alone };

// One row of the damage table. offset is where the problem is reported, which may differ from the
// byte that change touches: a wrong byte 63 is reported at 60, where the signature starts, and an
// order entry cleared at byte 138 is reported at the order count, byte 52. text needs to be just a
// part of the message.
struct damage {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> change;
    std::size_t offset;
    const char* text;
    finding kind = finding::error;  // a warning leaves the file well formed
    shown reported = shown::among_others;
};

// Stores the low byte first: 0x1234 becomes 34 12. Both at and at + 1 must lie inside the file, as
// nothing here checks it.
void set_u16(std::vector<std::uint8_t>& f, std::size_t at, std::uint16_t v) {
    f[at] = static_cast<std::uint8_t>(v);
    f[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
// This and the next three helpers return a change for the damage table. They capture by value
// because the change runs later, when the helper's own parameters are gone.
auto byte(std::size_t at, std::uint8_t value) {
    return [=](std::vector<std::uint8_t>& f) { f[at] = value; };
}
// Raises a stored paragraph by one, which moves the block 16 bytes on: pattern 1 goes from
// paragraph 31 to 32. There is no carry into the high byte, so the low byte must be below 255.
auto bump(std::size_t at) {
    return [=](std::vector<std::uint8_t>& f) { ++f[at]; };
}
auto word(std::size_t at, std::uint16_t value) {
    return [=](std::vector<std::uint8_t>& f) { set_u16(f, at, value); };
}
// Throws the converted file away and puts other bytes in its place, for rows about input of a
// different kind.
auto replaced_by(std::vector<std::uint8_t> bytes) {
    return [=](std::vector<std::uint8_t>& f) { f = bytes; };
}
// The seed is fixed and std::mt19937 gives the same sequence on every platform, so a failure with
// these bytes can be repeated.
std::vector<std::uint8_t> noise(std::size_t n) {
    std::mt19937 random(2024);
    std::vector<std::uint8_t> bytes(n);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}
constexpr const char* foreign_header =
    "not a VOP file: its header has neither the signature \"BOLK\" nor the fixed values of a VOP header";

// Every row is applied to its own fresh copy of the well-formed small song, so rows don't depend
// on each other or on their order.
TEST(CheckVop, EachDamagedByteOrFieldIsReportedWhereItIs) {
    const std::vector<damage> table = {
        {"signature", byte(63, 'X'), 60, "the signature is \"BOLX\", not \"BOLK\""},
        {"signature byte unprintable", byte(60, 0), 60, "\"\\x00OLK\""},
        {"pattern table paragraph", word(32, 5), 32, "the pattern pointer table is placed at paragraph 5"},
        {"instrument table paragraph", word(34, 6), 34,
         "the instrument pointer table is placed at paragraph 6 (byte 96), inside the order block"},
        {"order block paragraph", word(36, 60), 36, "past the end of the file; the layout puts it at paragraph 6"},
        {"header byte 38", byte(38, 1), 38, "must be zero"},
        {"header byte 42", byte(42, 63), 42, "header byte 42 is 63; it must be 64"},
        {"header word 44", word(44, 2), 44, "they must hold 1"},
        {"header byte 47", byte(47, 1), 47, "must be zero"},
        {"header byte 59", byte(59, 1), 59, "must be zero"},
        {"first pattern size", word(28, 83), 28, "the header gives pattern 0 a length of 83, its block states 82"},
        {"first pattern size high half", byte(30, 1), 28, "a length of 65618"},
        {"no patterns counted", word(48, 0), 48, "the pattern count is 0; it must be 1 to 64"},
        {"too many patterns", word(48, 65), 48, "the pattern count is 65"},
        {"too many instruments", word(50, 100), 50, "the instrument count is 100; it must be 1 to 99"},
        {"too few orders", word(52, 1), 52, "the order count is 1; it must be 2 to 256"},
        {"pattern count one too high", word(48, 3), 68, "pattern 2 is placed at paragraph 0 (byte 0)"},
        {"instrument count ends on an empty slot", word(50, 2), record_at(1),
         "is the last one counted but has no sample"},
        {"order count one too low", word(52, 3), order_at + 32 + 10,
         "the last order entry (2) is 0; the list ends with 255"},
        {"order count one too high", word(52, 5), order_at + 32 + 20, "the last order entry (4) is 0"},
        {"last used order entry cleared", byte(order_at + 32 + 10, 255), 52,
         "the order count is 4, but entry 2 is already 255"},
        {"filler after the pattern table", byte(68, 1), 68,
         "the filler before the instrument pointer table at byte 68"},
        {"order prefix", byte(order_at + 3, 1), order_at + 3, "the order prefix at byte 99 is 1"},
        {"order entry reserved byte", byte(order_at + 32 + 5 + 2, 4), order_at + 39, "order entry 1 at byte 135 is 4"},
        {"order entry 99", byte(order_at + 32 + 10, 99), order_at + 42, "order entry 2 is 99", finding::warning},
        {"pattern pointer", bump(66), 66,
         "pattern 1 is placed at paragraph 32 (byte 512); the layout puts it at paragraph 31"},
        {"pattern pointer into the records", word(64, 12), 64,
         "pattern 0 is placed at paragraph 12 (byte 192), inside the records area"},
        {"record pointer", bump(instrument_table_at + 2), instrument_table_at + 2,
         "the record of instrument 2 is placed at paragraph 16"},
        {"record type", byte(record_at(0), 2), record_at(0), "instrument 1 has type 2"},
        {"loop flags", byte(record_at(0) + 31, 2), record_at(0) + 31, "instrument 1 has loop flags 2"},
        {"loop end without a loop", byte(record_at(2) + 24, 5), record_at(2) + 24,
         "instrument 3 does not loop, but its loop end is 5"},
        {"loop end 65535 on a loop", word(record_at(0) + 24, 0xFFFF), record_at(0) + 24, "it is at most 65534"},
        {"loop start beyond 16 bits", byte(record_at(0) + 22, 1), record_at(0) + 20, "loop start of 65546"},
        {"speed beyond 16 bits", byte(record_at(0) + 34, 1), record_at(0) + 32, "a speed of"},
        {"sample length 0", word(record_at(2) + 16, 0), record_at(2) + 16, "a sample length of 0"},
        {"file name differs", byte(record_at(0) + 3, 'X'), record_at(0) + 3, "byte 2 of its file name differs",
         finding::warning},
        {"record byte 29", byte(record_at(0) + 29, 1), record_at(0) + 29,
         "byte 29 of its record is 1; it holds no field"},
        {"record byte 40", byte(record_at(2) + 40, 1), record_at(2) + 40, "byte 40 of its record"},
        {"record byte 79", byte(record_at(0) + 79, 1), record_at(0) + 79, "byte 79 of its record"},
        {"empty record with a volume", byte(record_at(1) + 28, 65), record_at(1) + 28,
         "instrument 2 has no sample, but byte 28 of its record is 65"},
        {"empty record with a name", byte(record_at(1) + 50, 'g'), record_at(1) + 50, "instrument 2 has no sample"},
        {"empty record with a data paragraph", byte(record_at(1) + 14, 3), record_at(1) + 14,
         "its data paragraph is 3"},
        {"sample pointer", bump(record_at(0) + 14), record_at(0) + 14,
         "the sample of instrument 1 is placed at paragraph 37"},
        {"sample pointer overlapping", word(record_at(2) + 14, 40), record_at(2) + 14,
         "inside the sample of instrument 1 (bytes 576 to 675)"},
        {"pattern length field", word(pattern0_at, 84), pattern0_at,
         "pattern 0 states a length of 84 bytes, but its 64 rows end after 82"},
        {"records out of channel order", byte(pattern0_at + 2, 0x22), pattern0_at + 5,
         "pattern 0, row 0, channel 1: record follows one for channel 2"},
        {"record without a field", byte(pattern0_at + 5, 0x01), pattern0_at + 5, "record flag 1 carries no field"},
        {"empty note group stored", word(pattern0_at + 3, 0x00FF), pattern0_at + 2, "stores no note and no instrument"},
        {"empty volume stored", byte(pattern0_at + 6, 0xFF), pattern0_at + 5, "stores the empty volume 255"},
        {"empty command group stored", word(pattern0_at + 8, 0), pattern0_at + 7, "stores no command and no info"},
        {"filler after a pattern", byte(pattern0_at + 90, 1), pattern0_at + 90, "the filler before pattern 1"},
        {"filler after a sample", byte(sample1_at + 100, 1), sample1_at + 100,
         "the filler before the sample of instrument 3"},
        {"one byte too many", [](std::vector<std::uint8_t>& f) { f.push_back(0); }, 725,
         "1 byte follows the last block, which ends at byte 724"},
        {"one byte short", [](std::vector<std::uint8_t>& f) { f.pop_back(); }, 724,
         "the file ends at byte 724, inside the sample of instrument 3 (bytes 688 to 724)"},
        {"ends inside a pattern", [](std::vector<std::uint8_t>& f) { f.resize(pattern1_at + 20); }, pattern1_at + 20,
         "inside pattern 1, after"},
        {"longer than any VOP file", [](std::vector<std::uint8_t>& f) { f.resize(vop_max_file_bytes + 1); },
         vop_max_file_bytes, "the file is longer than the 1114095 bytes that a VOP file can take"},
        {"ends inside the header", [](std::vector<std::uint8_t>& f) { f.resize(63); }, 63,
         "not a VOP file: the file ends at byte 63, inside the 64-byte header", finding::error, shown::alone},
        {"an empty file", replaced_by({}), 0, "not a VOP file: the file ends at byte 0, inside the 64-byte header",
         finding::error, shown::alone},
        {"a VOR file", replaced_by(tools::build_vor(small_source())), 0, "; it looks like a VOR song", finding::error,
         shown::alone},
        {"random bytes", replaced_by(noise(725)), 0, foreign_header, finding::error, shown::alone},
        {"signature and a fixed value",
         [](std::vector<std::uint8_t>& f) {
             // Either change alone still counts as a VOP file with one bad field, as the signature
             // and header word 44 rows show. With both the signature and a fixed value wrong, the
             // file is no longer taken for one, and the problem moves to offset 0.
             f[63] = 'X';
             f[44] = 0;
         },
         0, foreign_header, finding::error, shown::alone},
    };
    const std::vector<std::uint8_t> sound = convert(tools::build_vor(small_source())).vop;
    // If the undamaged file already gave a problem, a row could match that one instead of the
    // problem its own damage causes.
    ASSERT_TRUE(check_vop(sound).empty());
    for (const damage& d : table) {
        SCOPED_TRACE(d.name);
        std::vector<std::uint8_t> f = sound;
        d.change(f);
        const std::vector<vop_problem> problems = check_vop(f);
        // Offset, text and warning mark must all fit the same problem; three different problems
        // that each fit one of them are not enough.
        EXPECT_THAT(problems,
                    Contains(AllOf(Field(&vop_problem::offset, d.offset), Field(&vop_problem::what, HasSubstr(d.text)),
                                   Field(&vop_problem::warning, d.kind == finding::warning))))
            << listed(problems);
        if (d.reported == shown::alone) {
            EXPECT_EQ(problems.size(), 1u) << listed(problems);
        }
        // Looks at the complete list, so a row marked as a warning also fails when its damage
        // causes an error somewhere else.
        EXPECT_EQ(has_errors(problems), d.kind == finding::error) << listed(problems);
    }
}

TEST(CheckVop, ProblemsComeInOffsetOrder) {
    std::vector<std::uint8_t> f = convert(tools::build_vor(small_source())).vop;
    // The damage is done from the back of the file to the front, at bytes 191, 47 and 42. The list
    // must still come out as 42, 47, 191.
    f[record_at(0) + 31] = 2;
    f[47] = 1;
    f[42] = 0;
    const std::vector<vop_problem> problems = check_vop(f);
    ASSERT_EQ(problems.size(), 3u) << listed(problems);
    EXPECT_EQ(problems[0].offset, 42u);
    EXPECT_EQ(problems[1].offset, 47u);
    EXPECT_EQ(problems[2].offset, record_at(0) + 31);
}

// What a VOP file may hold but no VOR song gives is a warning, not an error.
TEST(CheckVop, CellsNoVorSongHoldsAreWarnings) {
    auto s = std::make_unique<song>();
    // The song is built by hand because no VOR source can produce the cells below. With every
    // order entry empty, the pattern is reached through its pointer alone.
    for (auto& entry : s->orders) entry.pattern = no_pattern;
    s->instruments[0].volume = 64;
    s->instruments[0].c_speed = 8192;
    cell_grid grid;
    grid.fill(empty_cell);
    // grid_index takes the channel first and the row second, the other way round from
    // set_source_cell, which takes the row first.
    grid[grid_index(5, 0)] = cell{0x40, 1, 255, 0, 0};  // a sixth channel
    grid[grid_index(6, 0)] = cell{0x40, 1, 255, 0, 0};  // and a seventh, same kind
    // The volume and the command each lie one past the highest value the VOR format gives, 64 and
    // 15.
    grid[grid_index(0, 1)] = cell{254, 40, 65, 16, 0};  // note 254, instrument 40, volume 65, command 16
    // The packed size is known only after packing, so the buffer is made for the largest possible
    // pattern and pattern_size then takes the length that pack_pattern returns.
    s->pattern_data[0] = alloc_paragraphs(static_cast<std::int32_t>(largest_packed_pattern));
    s->pattern_size[0] = pack_pattern(grid, s->pattern_data[0].span());

    testing::scratch_dir dir;
    testing::recording_console console;
    ASSERT_TRUE(testing::save_to_file(*s, dir.file("X.VOP"), console));
    const std::vector<vop_problem> problems = check_vop(testing::read_file(dir.file("X.VOP")));
    EXPECT_FALSE(has_errors(problems)) << listed(problems);
    // The first entry of the pattern pointer table, at byte 64, gives the paragraph of pattern 0.
    const std::size_t p0 = 16u * u16_at(testing::read_file(dir.file("X.VOP")), 64);
    // The first record follows the 2-byte length, at p0 + 2. Row 0 holds two records of 3 bytes
    // (flag, note, instrument) and a row end, so the record of row 1 begins at 2 + 3 + 3 + 1 = 9.
    // Channels 5 and 6 share a single warning that counts both records.
    const std::vector<vop_problem> expected = {
        {p0 + 2,
         "pattern 0, row 0, channel 5: channel 5 is used; VOR songs have channels 0 to 3 (2 records in this pattern)",
         true},
        {p0 + 9, "pattern 0, row 1, channel 0: note 254, which a VOR song reads as no note", true},
        {p0 + 9, "pattern 0, row 1, channel 0: instrument 40; VOR songs have instruments 1 to 31", true},
        {p0 + 9, "pattern 0, row 1, channel 0: volume 65, which no VOR song gives", true},
        {p0 + 9, "pattern 0, row 1, channel 0: command 16; VOR songs have commands 0 to 15", true},
    };
    // Compares complete lists, so an extra warning fails too, and the four problems at the same
    // offset must keep the order note, instrument, volume, command.
    EXPECT_EQ(problems, expected) << listed(problems);
}

// Hostile input: whatever the bytes, the check and the reader stay inside
// the buffer, and a file without errors is one the reader can read.
TEST(CheckVop, DamagedAndTruncatedFilesNeverTripTheReader) {
    const std::vector<std::uint8_t> sound = convert(tools::build_vor(small_source())).vop;
    // Covers each shorter length from 0 to 724. The last block ends exactly at the end of the
    // file, so even a cut of one byte has to be an error.
    for (std::size_t n = 0; n < sound.size(); ++n) {
        const std::vector<std::uint8_t> cut(sound.begin(), sound.begin() + static_cast<long>(n));
        ASSERT_TRUE(has_errors(check_vop(cut))) << "cut at " << n;
    }
    for (std::size_t at = 0; at < sound.size(); ++at) {
        // 0 and 0xFF may equal the byte already there, but flipping two bits with 0x21 is sure to
        // change it. A record flag of 0x20, for example, becomes 0x01, which names channel 1 and
        // carries no field.
        for (const std::uint8_t value :
             {std::uint8_t{0}, std::uint8_t{0xFF}, static_cast<std::uint8_t>(sound[at] ^ 0x21)}) {
            std::vector<std::uint8_t> f = sound;
            f[at] = value;
            const bool sound_now = !has_errors(check_vop(f));
            auto s = std::make_unique<song>();
            std::string problem;
            // The reader runs on files with errors as well, because it has to stay inside the
            // buffer there too.
            const bool parsed = parse_vop(f, *s, problem);
            // The rule goes one way: a file without errors must be readable, while the reader is
            // free to accept a file in which the check finds errors.
            if (sound_now) {
                EXPECT_TRUE(parsed) << "byte " << at << " = " << int(value) << ": " << problem;
            }
        }
    }
}

}  // namespace
}  // namespace vor2vop
