// The way back over bytes and files: each refusal and each warning on a
// small VOP file built in code, the round trip over the generated songs, the
// largest song and overlapping samples near the limit (compared byte for
// byte), the normal form of the VOR songs written, and the file call's care
// for existing files.
#include "vor2vop/vop2vor.hpp"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "codec/packed_pattern.hpp"
#include "largest_song.hpp"
#include "song/paragraph_alloc.hpp"
#include "song_edits.hpp"
#include "test_support.hpp"
#include "vop/save_song.hpp"
#include "vop_fixtures.hpp"
#include "vor/vor_content.hpp"
#include "vor2vop/convert.hpp"
#include "vor_builder.hpp"

namespace vor2vop {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::recording_console;
using testing::scratch_dir;
using testing::write_file;
using bytes = std::vector<std::uint8_t>;

// Both texts end in a space and no line end, since the progress of a run stands on one line; a
// test joins them up to the point the run should reach.
const std::string loading = "Loading SONG.VOP... ";
const std::string saving = "Saving SONG.VOR... ";

// Gives an empty vector when the VOR song is refused, as its messages are dropped; a caller that
// depends on the conversion checks for that.
bytes vop_of(const bytes& vor) {
    message_log ignored;
    return convert_bytes(vor, "SONG.VOR", ignored).vop;
}

// Saves an edited song as VOP bytes, so that the edit reaches the conversion the way a user's file
// would, through the reader.
bytes vop_of(const song& s) {
    recording_console ignored;
    bytes out;
    EXPECT_TRUE(testing::save_to_bytes(s, out, ignored)) << ignored.err;
    return out;
}

// The small song of the vopdump tests: two patterns, samples in slots 1 and
// 3, orders 0 1 0.
bytes small_vop() { return vop_of(tools::build_vor(testing::small_source())); }

// What vor2vop makes of the VOR song vop2vor writes.
struct round_trip {
    vor_bytes_conversion back;
    recording_console said{"vop2vor"};
    bytes vop;  // converted back; empty when nothing was written
};
std::unique_ptr<round_trip> go_round(const bytes& vop) {
    auto r = std::make_unique<round_trip>();
    r->back = vop_to_vor_bytes(vop, "SONG.VOP", r->said);
    // The VOR song is converted forward once more, so that tests can compare VOP bytes with VOP
    // bytes. After a refusal there is nothing to convert and vop stays empty.
    if (r->back.result.output_written) r->vop = vop_of(r->back.vor);
    return r;
}

using song_edit = std::function<void(song&)>;

// Each row changes one thing in a fresh copy of the small song. A refused row must stop after
// "Loading" with no bytes; a warned row must come back as the edited song with the warned places,
// and nothing else, put into their normal form.
TEST(VopToVor, EachRefusalAndWarningNamesItsPlace) {
    const struct {
        const char* name;
        song_edit edit;
        // Lines without the program and file name, which the loop below puts before each one.
        // Empty means that nothing is said.
        std::string err;   // every line, exactly
        // An empty function marks a row that is refused. A song that converts unchanged therefore
        // needs a function that does nothing, not {}.
        song_edit normal;  // for a song written: what its VOR reads back as, beside edit
    } table[] = {
        {"an event in channel 5",
         [](song& s) {
             // The arguments are pattern, channel, row, while the messages name pattern, row,
             // channel. In the cell, 255 as note or volume and 0 as instrument or command stand
             // for nothing there.
             testing::set_cell(s, 0, 5, 3, {0x40, 1, 255, 0, 0});
         },
         "pattern 0, row 3, channel 5: an event in channel 5; a VOR song has channels 0 to 3",
         {}},
        {"an event in channel 5 below a cell that is refused",
         [](song& s) {
             // This cell lies in an earlier row and would be refused for its instrument, yet the
             // expected message names channel 5: events in channels beyond the four are looked for
             // before the cells themselves are judged.
             testing::set_cell(s, 0, 2, 1, {0x40, 32, 255, 0, 0});
             testing::set_cell(s, 0, 5, 3, {0x40, 1, 255, 0, 0});
         },
         "pattern 0, row 3, channel 5: an event in channel 5; a VOR song has channels 0 to 3",
         {}},
        {"instrument 32 in a cell",
         [](song& s) {
             testing::set_cell(s, 1, 2, 1, {0x40, 32, 255, 0, 0});
         },
         "pattern 1, row 1, channel 2: instrument 32; a VOR song has instruments 1 to 31",
         {}},
        {"command 16",
         [](song& s) {
             testing::set_cell(s, 0, 1, 4, {255, 0, 255, 16, 1});
         },
         "pattern 0, row 4, channel 1: command 16; a VOR song has commands 0 to 15",
         {}},
        {"order entry 128 used",
         [](song& s) { s.orders[128].pattern = 0; },
         "order entry 128 is 0; a VOR song has 128 order entries",
         {}},
        {"a 32nd instrument",
         [](song& s) {
             // The small song has samples at indexes 0 and 2. The indexes from 3 to 30 get entries
             // without a sample, so that index 31, which the message calls instrument 32, is the
             // one at fault.
             for (std::size_t i = 3; i < 31; ++i) s.instruments[i] = {.volume = 64, .c_speed = 8192};
             s.instruments[31] = s.instruments[0];
             // The entry copied above brings its length along, so the buffer has to be made for
             // that same length.
             s.sample_data[31] = alloc_paragraphs(static_cast<std::int32_t>(s.instruments[0].length));
         },
         "instrument 32 has a sample; a VOR song has 31 instruments",
         {}},
        {"a pattern missing below the last",
         [](song& s) {
             // The song has patterns 0 and 1. Setting a cell in pattern 2 makes that the last one,
             // and taking pattern 1 away then leaves a gap below it.
             testing::set_cell(s, 2, 0, 0, {0x30, 1, 255, 0, 0});
             s.pattern_data[1] = {};
             s.pattern_size[1] = 0;
         },
         "pattern 1 is missing below the last pattern (2); a VOR song holds every pattern up to its count",
         {}},
        {"volume 65",
         [](song& s) {
             // 65 fits in the seven bits a VOR cell has for a volume but lies above 64, so it
             // would be read as none. The next row's 200 does not fit at all, hence its different
             // warning.
             testing::set_cell(s, 1, 1, 2, {0x30, 1, 65, 0, 0});
         },
         "warning: pattern 1, row 2, channel 1: volume 65, which a VOR song reads as no volume; written as no volume",
         [](song& s) {
             testing::set_cell(s, 1, 1, 2, {0x30, 1, 255, 0, 0});
         }},
        {"volume 200 alone",
         [](song& s) {
             // The volume is all this cell has. Once it is dropped nothing remains, so the song
             // must come back with an empty cell there and not with a cell of no-values that is
             // stored.
             testing::set_cell(s, 0, 0, 9, {255, 0, 200, 0, 0});
         },
         "warning: pattern 0, row 9, channel 0: volume 200, above the 127 a VOR song holds; written as no volume",
         [](song& s) { testing::set_cell(s, 0, 0, 9, empty_cell); }},
        {"note 254 twice",
         [](song& s) {
             // Two places give two warnings, in pattern order. The first cell keeps its instrument
             // and volume; the second has nothing but the note and becomes empty.
             testing::set_cell(s, 0, 3, 7, {254, 2, 40, 0, 0});
             testing::set_cell(s, 1, 0, 63, {254, 0, 255, 0, 0});
         },
         "warning: pattern 0, row 7, channel 3: note 254, which a VOR song reads as no note; written as no note\n"
         "warning: pattern 1, row 63, channel 0: note 254, which a VOR song reads as no note; written as no note",
         [](song& s) {
             testing::set_cell(s, 0, 3, 7, {255, 2, 40, 0, 0});
             testing::set_cell(s, 1, 0, 63, empty_cell);
         }},
        {"order entry 99", [](song& s) { s.orders[1].pattern = 99; },
         "warning: order entry 1 is 99, which a VOR song reads as no entry; written as no entry",
         [](song& s) { s.orders[1].pattern = no_pattern; }},
        {"file name differs", [](song& s) { s.instruments[2].file_name[4] = 'X'; },
         "warning: instrument 3: its file name differs from its sample name; the sample name is kept",
         [](song& s) { s.instruments[2].file_name = s.instruments[2].sample_name; }},
        {"nothing to change", [](song&) {}, "", [](song&) {}},
    };
    const bytes base = small_vop();
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // Read anew for each row, because the edit and later the normal form change the song in
        // place.
        const auto s = testing::song_of(base);
        ASSERT_TRUE(s);
        row.edit(*s);
        const bytes input = vop_of(*s);
        const auto r = go_round(input);
        std::string lines;
        for (std::size_t at = 0; at < row.err.size();) {
            // The last line has no line end, so find gives npos there and min turns it into the
            // end of the text. For "a\nb" the pieces are 0 to 1 and 2 to 3, and the loop stops at
            // 4.
            const std::size_t end = std::min(row.err.find('\n', at), row.err.size());
            lines += "vop2vor: SONG.VOP: " + row.err.substr(at, end - at) + "\n";
            at = end + 1;
        }
        EXPECT_EQ(r->said.err, lines);
        EXPECT_EQ(r->back.output_name, "SONG.VOR");
        if (!row.normal) {
            EXPECT_EQ(r->said.out, loading);
            // What a VOR song cannot hold is reported as a failure of loading, before any saving
            // is announced. Samples that cannot be placed are a save error instead.
            EXPECT_EQ(r->back.result.outcome, conversion_outcome::load_error);
            EXPECT_EQ(r->back.result.load, load_outcome::failed);
            EXPECT_TRUE(r->back.vor.empty());
            continue;
        }
        EXPECT_EQ(r->said.out, loading + saving + "Done!\n");
        ASSERT_TRUE(r->back.result.converted());
        // Applied to the song that already has the edit, so it needs to name just the places the
        // warnings are about.
        row.normal(*s);
        EXPECT_TRUE(r->vop == vop_of(*s)) << "the round trip differs beyond the warned places";
    }
}

// A packed pattern: the records of its first rows as given, each row ended,
// then empty rows up to rows in all.
bytes packed_rows(const std::vector<bytes>& records, std::size_t rows = grid_rows) {
    // Room for the length, which is filled in at the end when it is known. It counts its own
    // bytes: one record of three bytes and 64 rows give packed_length_bytes + 3 + 64.
    bytes packed(packed_length_bytes, 0);
    for (std::size_t row = 0; row < rows; ++row) {
        if (row < records.size()) packed.insert(packed.end(), records[row].begin(), records[row].end());
        packed.push_back(row_end);
    }
    packed[0] = static_cast<std::uint8_t>(packed.size());
    packed[1] = static_cast<std::uint8_t>(packed.size() >> 8);
    return packed;
}

// Data and size have to be replaced together: the size is the exact number of packed bytes, while
// the buffer is allocated in paragraphs.
void set_packed(song& s, std::size_t j, std::span<const std::uint8_t> packed) {
    paragraph_buffer buffer = alloc_paragraphs(static_cast<std::int32_t>(packed.size()));
    std::copy(packed.begin(), packed.end(), buffer.bytes.get());
    s.pattern_data[j] = std::move(buffer);
    s.pattern_size[j] = static_cast<std::uint16_t>(packed.size());
}

// Records the packer never writes (the check refuses them, the library call
// does not) give the VOR form of the grid they unpack into.
TEST(VopToVor, RecordsOutOfThePackersOrderGiveTheCellsOfTheirGrid) {
    // In these records the low bits of the first byte are the channel; 0x20 announces a note and
    // an instrument, 0x40 a volume. What counts is the grid after the last record: in the last row
    // channel 5 is filled and then emptied, so what remains to refuse is instrument 40 in channel
    // 0.
    const struct {
        const char* name;
        std::vector<bytes> rows;
    } table[] = {
        {"a channel twice in a row", {{0x20, 0x30, 1}, {0x20, 0x30, 2, 0x40, 40}}},
        {"one cell in two records", {{0x21, 0x30, 1, 0x41, 40}}},
        {"channels descending", {{}, {0x22, 0x31, 2, 0x21, 0x32, 3}}},
        {"note 254 in descending channels", {{0x23, 254, 1, 0x21, 254, 2}}},
        {"an event in channel 5 before a refused cell of channel 0", {{0x25, 0x30, 1, 0x20, 0x30, 40}}},
        {"a record of channel 5 that stores the empty volume", {{0x20, 0x30, 1, 0x45, 255}}},
        {"an instrument refused, then a channel 5 emptied", {{0x20, 0x30, 40, 0x25, 0x30, 1, 0x25, 255, 0}}},
    };
    const bytes base = small_vop();
    for (const auto& [name, rows] : table) {
        SCOPED_TRACE(name);
        // Two copies of the same song: one gets the records as written in the table, the other
        // what the packer makes of their grid.
        const auto as_given = testing::song_of(base);
        const auto repacked = testing::song_of(base);
        ASSERT_TRUE(as_given && repacked);
        set_packed(*as_given, 0, packed_rows(rows));
        auto grid = std::make_unique<cell_grid>();
        // Anything less would mean the records did not fill a grid, and the comparison would then
        // rest on a partly filled one.
        ASSERT_EQ(unpack_pattern(as_given->packed_pattern(0), *grid), unpacked_grid_bytes);
        bytes packed(largest_packed_pattern);
        packed.resize(pack_pattern(*grid, packed));
        set_packed(*repacked, 0, packed);
        // Called on the songs directly, since a file with such records would be stopped by the
        // check before its content is composed.
        const vor_content got = compose_vor_content(*as_given);
        const vor_content expected = compose_vor_content(*repacked);
        EXPECT_EQ(got.refusal, expected.refusal);
        EXPECT_EQ(got.changes, expected.changes);
        // Refusal and changes are compared in every row; the front bytes have a meaning just when
        // the song was not refused.
        if (expected.refusal.empty()) {
            EXPECT_TRUE(got.front == expected.front);
        }
    }
    const auto cut = testing::song_of(base);
    ASSERT_TRUE(cut);
    // Ten rows are ended here instead of 64, with a length that is right for them, so the missing
    // rows are the one thing wrong.
    set_packed(*cut, 0, packed_rows({{0x20, 0x30, 1}}, 10));
    EXPECT_EQ(compose_vor_content(*cut).refusal, "pattern 0 does not unpack into 64 rows");
}

TEST(VopToVor, AFileTheCheckFindsDamagedIsRefusedWithItsFirstError) {
    const bytes base = small_vop();
    // Byte 34 of the header is the low byte of the paragraph where the table of records begins;
    // the small song's table lies low enough for that byte to suffice. Each table entry is a
    // 16-bit paragraph, and slot counts from 0.
    const auto record_at = [&](std::size_t slot) { return 16u * testing::u16_at(base, 16u * base[34] + 2 * slot); };
    // Errors are reported by their place in the file: with bytes 59 and 42 both damaged, 42 is
    // named and the other is counted. A speed takes four bytes from byte 32 of its record, low
    // byte first, so a 1 in byte 34 adds 65536 to the 8363 already there.
    const struct {
        const char* name;
        std::function<void(bytes&)> damage;
        std::string err;
    } table[] = {
        {"signature", [](bytes& f) { f[63] = 'X'; }, "offset 60: the signature is \"BOLX\", not \"BOLK\""},
        {"two damaged bytes", [](bytes& f) { f[59] = 1, f[42] = 0; },
         "offset 42: header byte 42 is 0; it must be 64 (and 1 more; vopdump lists them all)"},
        {"speed beyond 16 bits", [&](bytes& f) { f[record_at(0) + 34] = 1; },
         "offset " + std::to_string(record_at(0) + 32) + ": instrument 1 has a speed of " +
             std::to_string(8363 + 65536) + "; it is at most 65535"},
        {"a VOR song", [](bytes& f) { f = tools::build_vor(testing::small_source()); },
         "offset 0: not a VOP file: its header has neither the signature \"BOLK\" nor the fixed values of a VOP "
         "header; it looks like a VOR song"},
        {"nothing at all", [](bytes& f) { f.clear(); },
         "offset 0: not a VOP file: the file ends at byte 0, inside the 64-byte header"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // The damage is done to a copy, because record_at keeps reading the offsets from the
        // undamaged base.
        bytes f = base;
        row.damage(f);
        const auto r = go_round(f);
        EXPECT_EQ(r->said.out, loading);
        EXPECT_EQ(r->said.err, "vop2vor: SONG.VOP: " + row.err + "\n");
        EXPECT_EQ(r->back.result.outcome, conversion_outcome::load_error);
        EXPECT_TRUE(r->back.vor.empty());
    }
}

// A source cut short inside a cell whose first two bytes are there: the
// volume's high bits come from the end-of-file value, 250 here.
bytes cut_inside_a_cell() {
    tools::vor_source source;
    // The first pattern is whole, so the cut lies in the first cell of the second one, which is
    // the place the expected warning names.
    source.patterns.assign(2, tools::empty_source_pattern());
    tools::set_source_cell(source.patterns[1], 0, 0, tools::source_cell(0x40, 1, 10, 0, 0));
    bytes vor = tools::build_vor(source);
    // Two of the cell's four bytes remain. The low three bits of the volume 10, which are 2,
    // survive in them, and 250 is 248 + 2.
    vor.resize(1168 + 1024 + 2);
    return vor;
}

// Goes from VOR to VOP, back to VOR and to VOP again, and compares the two VOP files. Comparing
// the VOR files would not do, since a source can hold bytes that are ignored or a layout that is
// not the normal one.
TEST(VopToVor, EveryConvertedSongComesBackToTheSameBytes) {
    tools::vor_source many = testing::small_source();
    many.patterns.assign(9, many.patterns[0]);
    // The indexes 0, 4, 8 up to 28 get samples of 100 to 128 bytes, most of which do not end on a
    // paragraph, so the padding between them is exercised too.
    for (std::size_t i = 0; i < 31; i += 4) many.instruments[i].sample.assign(100 + i, static_cast<std::uint8_t>(i));
    many.instruments[7].sample = many.instruments[3].sample;  // the same bytes twice
    // Every third entry is 99, no entry, and the others name one of the nine patterns: 0, 99, 2,
    // 3, 99, 5 and so on. The gaps between the entries have to come back as well.
    for (std::size_t i = 0; i < 128; ++i) many.orders[i] = static_cast<std::uint8_t>(i % 3 == 1 ? 99 : i % 9);
    const bytes example = read_file(VOR2VOP_EXAMPLE_SONG);
    bytes cut_in_patterns = example;
    // 300 bytes are 75 whole cells, so no cell is put together from file bytes and end-of-file
    // values, and no warning is expected. The cut inside a cell is a case of its own.
    cut_in_patterns.resize(1168 + 1024 + 300);
    bytes cut_in_sample = example;
    cut_in_sample.resize(example.size() - 1500);
    const struct {
        const char* name;
        bytes vor;
        std::string warned;  // the one warning, if any
    } songs[] = {
        {"the example song", example, ""},
        {"the small song", tools::build_vor(testing::small_source()), ""},
        {"many samples and orders", tools::build_vor(many), ""},
        {"no patterns and no samples", tools::build_vor(tools::vor_source{}), ""},
        {"cut inside the patterns", cut_in_patterns, ""},
        {"cut inside a sample", cut_in_sample, ""},
        {"cut inside a cell", cut_inside_a_cell(),
         "vop2vor: SONG.VOP: warning: pattern 1, row 0, channel 0: volume 250, above the 127 a VOR song holds; "
         "written as no volume\n"},
        {"the largest song", tools::build_vor(tools::largest_song()), ""},
    };
    for (const auto& [name, vor, warned] : songs) {
        SCOPED_TRACE(name);
        const bytes vop = vop_of(vor);
        ASSERT_FALSE(vop.empty());
        const auto r = go_round(vop);
        EXPECT_EQ(r->said.err, warned);
        ASSERT_TRUE(r->back.result.converted());
        // Byte for byte, but for the cells the warnings name.
        const vor_content content = compose_vor_content(*testing::song_of(vop));
        EXPECT_EQ(content.changes.size(), warned.empty() ? 0u : 1u);
        const bytes expected = testing::vop_after_round_trip(vop, content.changes);
        EXPECT_TRUE(r->vop == expected) << "came back as " << r->vop.size() << " bytes, not " << expected.size();
        // Without changes the result must equal the first file itself, so these cases do not
        // depend on what vop_after_round_trip does.
        if (warned.empty()) {
            EXPECT_TRUE(r->vop == vop);
        }
    }
}

// 64 empty patterns and 31 samples of `length` bytes that overlap in the
// source, each one paragraph after the one before: laid apart in the VOP
// file, and in the VOR one behind 64 KiB of patterns.
bytes overlapping_samples(std::size_t length, bool identical) {
    tools::vor_source source;
    source.patterns.assign(64, tools::empty_source_pattern());
    source.orders[0] = 0;
    bytes vor = tools::build_vor(source);
    // The fixed part and 64 patterns take 1168 + 65536 = 66704 bytes, so the first sample begins
    // at paragraph 4169.
    const std::size_t base_para = vor.size() / 16;
    // The last sample begins 30 paragraphs after the first, so 31 paragraphs more than one length
    // hold them all.
    vor.resize(vor.size() + 16 * 31 + length);
    std::uint32_t x = 12345;
    for (std::size_t at = 16 * base_para; at < vor.size(); ++at) {
        // A fixed sequence, the same in each run, whose unsigned arithmetic may wrap. Its high
        // byte makes samples that begin a paragraph apart differ from each other, so they cannot
        // share a block.
        x = x * 1103515245u + 12345u;
        vor[at] = identical ? 0x5A : static_cast<std::uint8_t>(x >> 24);
    }
    for (std::size_t i = 0; i < 31; ++i) {
        // The entries are written over after the build, as the builder places samples one after
        // another. Bytes 14 and 15 of an entry hold the data paragraph and 16 and 17 the length,
        // low byte first.
        const std::size_t entry = 48 + 32 * i;
        const auto para = static_cast<std::uint16_t>(base_para + (identical ? 0 : i));
        vor[entry + 14] = static_cast<std::uint8_t>(para);
        vor[entry + 15] = static_cast<std::uint8_t>(para >> 8);
        vor[entry + 16] = static_cast<std::uint8_t>(length);
        vor[entry + 17] = static_cast<std::uint8_t>(length >> 8);
    }
    return vor;
}

TEST(VopToVor, SamplesThatOverlappedArePlacedOrRefusedBeforeAnythingIsWritten) {
    // 31 samples of 32000 bytes lie one after another behind the patterns,
    // the last beginning at byte 1026704; of 33008 bytes, the last would begin
    // at paragraph 66059, past the 16-bit data paragraph. Identical samples
    // share one block.
    const struct {
        const char* name;
        std::size_t length;
        bool identical;
        std::size_t vor_bytes;  // 0: refused
    } cases[] = {
        {"distinct, fitting", 32000, false, 1168 + 64 * 1024 + 31 * 32000},
        {"distinct, one paragraph too long each", 33008, false, 0},
        {"identical, as long", 33008, true, 1168 + 64 * 1024 + 33008},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bytes vop = vop_of(overlapping_samples(c.length, c.identical));
        // 31 * 32000 is 992000, so this shows that the VOP file holds each sample apart, the
        // identical ones included. Sharing is something the VOR side does.
        ASSERT_GT(vop.size(), 990'000u);
        const auto r = go_round(vop);
        if (c.vor_bytes == 0) {
            // The refusal comes after "Saving" and names the output, since the song itself is
            // sound and just cannot be laid out.
            EXPECT_EQ(r->said.out, loading + saving);
            EXPECT_EQ(r->said.err,
                      "vop2vor: SONG.VOR: cannot write: the samples cannot all begin below paragraph 65536 (byte "
                      "1048576), as a VOR data paragraph must: sample 31 would begin at paragraph 66059\n");
            EXPECT_EQ(r->back.result.outcome, conversion_outcome::save_error);
            EXPECT_TRUE(r->back.vor.empty());
            continue;
        }
        EXPECT_EQ(r->said.err, "");
        EXPECT_EQ(r->back.vor.size(), c.vor_bytes);
        // The shared block must come apart again on the way forward, giving each instrument its
        // own copy as in the first file.
        EXPECT_TRUE(r->vop == vop);
    }
}

// A VOR song in the normal form: the builder's layout (samples one after
// another behind the patterns), ignored bytes zero, empty entries zero, 99
// where there is no order entry.
tools::vor_source normal_song() {
    tools::vor_source source = testing::small_source();
    for (std::size_t i = 0; i < 31; ++i) {
        // Entries with a sample stay as the small song has them; the rest are brought to zero.
        if (!source.instruments[i].sample.empty()) continue;
        tools::vor_instrument& empty = source.instruments[i];
        empty = tools::vor_instrument{};
        // Set one by one so that the entry is zero in these fields whatever a newly made
        // vor_instrument holds.
        empty.loop_end = 0;
        empty.volume = 0;
        empty.speed = 0;
    }
    return source;
}

// Each row disturbs the normal song in a way that does not change its music. The way through VOP
// and back must then give the undisturbed bytes, without a warning.
TEST(VopToVor, AConvertedSongComesBackInItsNormalForm) {
    const bytes normal = tools::build_vor(normal_song());
    // Offsets follow the VOR layout: entries of 32 bytes from 48, orders from 1040, patterns from
    // 1168. So 48 + 32 is the second entry, which has no sample, and 1168 + 16 * 9 the note in row
    // 9, channel 0 of the first pattern.
    const struct {
        const char* name;
        std::function<void(bytes&)> change;  // of the normal song's bytes
    } table[] = {
        {"the normal form itself", [](bytes&) {}},
        {"bytes the reader ignores", [](bytes& f) { f[28] = f[31] = f[34] = f[47] = f[48 + 23] = f[48 + 31] = 7; }},
        {"an empty entry with a name and numbers",
         [](bytes& f) { f[48 + 32 + 2] = f[48 + 32 + 18] = f[48 + 32 + 22] = 9; }},
        {"order byte 255 for no entry", [](bytes& f) { f[1040 + 5] = 255; }},
        {"note 254 for no note", [](bytes& f) { f[1168 + 16 * 9] = 254; }},
        {"a sample placed elsewhere",
         [](bytes& f) {
             // 32 bytes are two paragraphs, so both samples, at indexes 0 and 2, move by 2. Adding
             // to the low byte is enough: the samples begin at paragraph 201 and end far below
             // 256.
             f.insert(f.begin() + 1168 + 2 * 1024, 32, 0);
             f[48 + 14] = static_cast<std::uint8_t>(f[48 + 14] + 2);
             f[48 + 2 * 32 + 14] = static_cast<std::uint8_t>(f[48 + 2 * 32 + 14] + 2);
         }},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        bytes vor = normal;
        row.change(vor);
        const auto r = go_round(vop_of(vor));
        ASSERT_TRUE(r->back.result.converted()) << r->said.err;
        EXPECT_EQ(r->said.err, "");
        EXPECT_TRUE(r->back.vor == normal) << "a VOR song of " << r->back.vor.size() << " bytes";
    }
}

TEST(VopToVor, IdenticalSamplesShareOneBlock) {
    tools::vor_source source = normal_song();
    source.instruments[5].sample = source.instruments[0].sample;
    source.instruments[5].name = tools::name_field<13>("again");
    const auto r = go_round(vop_of(tools::build_vor(source)));
    ASSERT_TRUE(r->back.result.converted()) << r->said.err;
    const bytes& vor = r->back.vor;
    // Sharing shows in the entries: both name the same data paragraph.
    EXPECT_EQ(testing::u16_at(vor, 48 + 5 * 32 + 14), testing::u16_at(vor, 48 + 14));
    EXPECT_EQ(vor.size(), 1168 + 2 * 1024 + 112 + 37);  // the first sample padded to a paragraph, then the third
}

// The file call in a scratch folder, so names are as a user types them.
class VopToVorFile : public ::testing::Test {
protected:
    // The folder has to change before SONG.VOP is written, because the name is relative. vor_ is
    // what the bytes call makes of the same source and serves as the reference for the file call.
    VopToVorFile() : previous_(fs::current_path()) {
        fs::current_path(dir_.path());
        vop_ = small_vop();
        write_file("SONG.VOP", vop_);
        message_log ignored;
        vor_ = vop_to_vor_bytes(vop_, "SONG.VOP", ignored).vor;
    }
    ~VopToVorFile() override { fs::current_path(previous_); }

    scratch_dir dir_;
    fs::path previous_;
    bytes vop_, vor_;
};

TEST_F(VopToVorFile, AnExistingOutputIsReplacedOnlyWhenAskedAndTheSourceNever) {
    const bytes old_song = {'m', 'y', ' ', 's', 'o', 'n', 'g'};
    const struct {
        const char* name;
        // Whether a song already lies at SONG.VOR, and whether replacing it is asked for.
        bool existing, force;
        std::string output;
        std::string err;  // empty: written
    } cases[] = {
        {"no output yet", false, false, "SONG.VOR", ""},
        {"an existing song", true, false, "SONG.VOR", "vop2vor: SONG.VOR: already exists; use --force to replace it\n"},
        {"an existing song, forced", true, true, "SONG.VOR", ""},
        {"the source itself, forced", false, true, "./SONG.VOP",
         "vop2vor: ./SONG.VOP: refusing to overwrite the source with its own conversion\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have written this file, which would turn "no output yet" into an
        // existing output.
        fs::remove("SONG.VOR");
        if (c.existing) write_file("SONG.VOR", old_song);
        recording_console said("vop2vor");
        const conversion_result result = vop_to_vor_file("SONG.VOP", c.output, {.replace_existing = c.force}, said);
        const bool written = c.err.empty();
        // Both refusals come before "Saving" is said, so the output then ends after "Loading".
        EXPECT_EQ(said.out, loading + (written ? "Saving " + c.output + "... Done!\n" : ""));
        EXPECT_EQ(said.err, c.err);
        EXPECT_EQ(result.converted(), written);
        EXPECT_EQ(result.outcome, written ? conversion_outcome::converted : conversion_outcome::save_error);
        EXPECT_EQ(read_file("SONG.VOP"), vop_);
        // The last case aims at the source and creates no SONG.VOR, so there is nothing to read
        // there.
        if (c.output == "SONG.VOR") {
            EXPECT_EQ(read_file("SONG.VOR"), written ? vor_ : old_song);
        }
        // Whether written or refused, a run must leave no temporary file with this prefix behind.
        for (const std::string& name : dir_.listing()) EXPECT_FALSE(name.starts_with(".vor2vop-")) << name;
    }
#if !defined(_WIN32)  // links on Windows need a privilege
    // A link that leads nowhere is an existing output too: the rename would replace it.
    fs::remove("SONG.VOR");
    // A check that follows links would find nothing at this name and take it for free, so the link
    // itself has to be looked at.
    fs::create_symlink("nowhere", "SONG.VOR");
    recording_console said("vop2vor");
    EXPECT_FALSE(vop_to_vor_file("SONG.VOP", "SONG.VOR", {}, said).converted());
    EXPECT_EQ(said.err, "vop2vor: SONG.VOR: already exists; use --force to replace it\n");
    EXPECT_TRUE(fs::is_symlink("SONG.VOR"));
#endif
}

// Samples that lie in the source one after another, apart by filler, equal
// (one shared block), equal in length and head but not beyond it, shorter
// than a head, and longer than the copy's buffer.
bytes samples_to_copy() {
    tools::vor_source source = testing::small_source();
    const auto fill = [&](std::size_t slot, std::size_t length, std::uint8_t seed) {
        bytes& sample = source.instruments[slot].sample;
        sample.resize(length);
        // i * 7 alone would repeat every 256 bytes; the slow term i / 251 shifts the pattern, so a
        // block copied from the wrong place shows in the comparison. The same length and seed give
        // the same bytes.
        for (std::size_t i = 0; i < length; ++i) sample[i] = static_cast<std::uint8_t>(seed + i * 7 + i / 251);
        source.instruments[slot].loop_end = static_cast<std::uint16_t>(std::min<std::size_t>(length, 65535));
        source.instruments[slot].name = tools::name_field<13>("s" + std::to_string(slot));
    };
    fill(0, 40000, 1);
    fill(1, 1001, 2);
    fill(2, 1001, 2);
    source.instruments[2].sample.back() ^= 0x10;  // alike but for the last byte: not shared
    fill(3, 1001, 2);                             // the same as sample 2: shared
    fill(4, 100, 3);
    // This must stay the last sample and 3000 bytes long: the test with a changing source finds
    // its beginning by counting 3000 back from the end of the file.
    fill(5, 3000, 4);
    return vop_of(tools::build_vor(source));
}

// Where the source can lie on another file system than the output, and so
// be copied through a buffer: /dev/shm beside the scratch folder, when they
// differ.
std::optional<fs::path> other_file_system(const fs::path& here) {
#if defined(_WIN32)
    static_cast<void>(here);
    return std::nullopt;  // no /dev/shm
#else
    // The word struct is needed, as stat is also the name of the function called below.
    struct stat a {
    }, b{};
    // No answer when either path cannot be examined or when both lie on the same device, for then
    // a copy between them would not cross file systems.
    if (::stat(here.c_str(), &a) != 0 || ::stat("/dev/shm", &b) != 0 || a.st_dev == b.st_dev) return std::nullopt;
    return fs::path("/dev/shm");
#endif
}

// The output stays in the current folder while the source lies first beside it and then on the
// other file system. Both must give what the bytes call composes in memory.
TEST_F(VopToVorFile, SamplesCopiedWithinAndAcrossFileSystemsGiveTheBytesCallsFile) {
    const std::optional<fs::path> shm = other_file_system(dir_.path());
    if (!shm) GTEST_SKIP() << "no second file system beside " << dir_.path();
    const scratch_dir elsewhere("vor2vop-test-", *shm);
    for (const auto& [name, vop] : {std::pair<std::string, bytes>{"samples to copy", samples_to_copy()},
                                    {"the largest song", vop_of(tools::build_vor(tools::largest_song()))}}) {
        message_log ignored;
        const bytes expected = vop_to_vor_bytes(vop, "SONG.VOP", ignored).vor;
        ASSERT_FALSE(expected.empty()) << name;
        for (const fs::path& folder : {dir_.path(), elsewhere.path()}) {
            SCOPED_TRACE(name + " in " + folder.string());
            const std::string source = (folder / "SONG.VOP").string();
            write_file(source, vop);
            // The options are left at their defaults, so an output remaining from the round before
            // would be refused as existing.
            fs::remove("SONG.VOR");
            recording_console said("vop2vor");
            EXPECT_TRUE(vop_to_vor_file(source, "SONG.VOR", {}, said).converted()) << said.err;
            EXPECT_EQ(said.err, "");
            EXPECT_TRUE(read_file("SONG.VOR") == expected);
        }
    }
}

// A sink that changes the source when the saving begins: after it was read,
// before its samples are copied.
class changing_console final : public message_sink {
public:
    changing_console(std::function<void()> change) : change_(std::move(change)) {}
    [[nodiscard]] bool deliver(const message& m) override {
        // The change is made inside the call, before it returns, so it is complete when the
        // conversion goes on to the samples.
        if (m.kind == message_kind::progress && m.text.starts_with("Saving")) change_();
        return said.deliver(m);
    }
    recording_console said{"vop2vor"};

private:
    std::function<void()> change_;
};

// Once the source no longer is what was read, the run must end with a message naming it, and the
// old output must survive although replacing it was allowed. Without a second file system, the
// test covers the scratch folder alone.
TEST_F(VopToVorFile, ASourceThatChangesBeforeItsSamplesAreCopiedIsRefusedAndNothingIsWritten) {
    const std::optional<fs::path> shm = other_file_system(dir_.path());
    std::optional<scratch_dir> elsewhere;
    if (shm) elsewhere.emplace("vor2vop-test-", *shm);
    const bytes vop = samples_to_copy();
    // The VOP file ends with its last sample, the one of 3000 bytes.
    const std::size_t last_sample_at = vop.size() - 3000;
    const struct {
        const char* name;
        std::function<void(const std::string&)> change;
    } table[] = {
        {"cut short inside the samples", [&](const std::string& f) { fs::resize_file(f, last_sample_at + 1000); }},
        {"cut short before the samples", [&](const std::string& f) { fs::resize_file(f, 2000); }},
        {"grown", [&](const std::string& f) { fs::resize_file(f, vop.size() + 16); }},
        {"a sample's byte rewritten",
         [&](const std::string& f) {
             bytes changed = vop;
             // One bit differs and the length is the same, so the size of the file cannot give
             // this change away.
             changed[last_sample_at + 10] ^= 1;
             write_file(f, changed);
         }},
    };
    const bytes old_song = {'m', 'y', ' ', 's', 'o', 'n', 'g'};
    std::vector<fs::path> folders = {dir_.path()};
    if (elsewhere) folders.push_back(elsewhere->path());
    for (const fs::path& folder : folders) {
        for (const auto& row : table) {
            SCOPED_TRACE(std::string(row.name) + " in " + folder.string());
            const std::string source = (folder / "SONG.VOP").string();
            write_file(source, vop);
            // Long ago, so that a change within the clock's tick shows too.
#if defined(_WIN32)
            fs::last_write_time(source, fs::last_write_time(source) - std::chrono::hours(24 * 365 * 20));
#else
            // Set after the source is written and before the conversion starts, so the time the
            // conversion first sees lies far from that of the change.
            const timespec long_ago[2] = {{1000000000, 0}, {1000000000, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), long_ago, 0), 0);
#endif
            write_file("SONG.VOR", old_song);
            changing_console console([&] { row.change(source); });
            const conversion_result result = vop_to_vor_file(source, "SONG.VOR", {.replace_existing = true}, console);
            // The message names the source, but the failure is met during saving and is reported
            // as a save error.
            EXPECT_EQ(result.outcome, conversion_outcome::save_error);
            EXPECT_EQ(console.said.out, "Loading " + source + "... Saving SONG.VOR... ");
            EXPECT_EQ(console.said.err, "vop2vor: " + source + ": changed while it was being read\n");
            EXPECT_EQ(read_file("SONG.VOR"), old_song);
            for (const std::string& name : dir_.listing()) EXPECT_FALSE(name.starts_with(".vor2vop-")) << name;
        }
    }
}

// The bytes call gives the reference for five readable sources. Its messages are played through a
// console of the same program name, so both sides are compared as printed text. Sources that
// cannot be read have no bytes to compare and are checked by their message.
TEST_F(VopToVorFile, TheFileCallSaysAndWritesWhatTheBytesCallDoes) {
    // A source with warnings, one refused, two damaged, one unreadable and one
    // that is not a regular file.
    auto s = testing::song_of(vop_);
    // One cell with both a note and a volume that a VOR song would not read back.
    testing::set_cell(*s, 0, 2, 5, {254, 1, 65, 0, 0});
    write_file("WARNED.VOP", vop_of(*s));
    // Added to the same song, so this file has the cell that warns as well as the event in channel
    // 9 that refuses it.
    testing::set_cell(*s, 0, 9, 5, {1, 1, 1, 1, 1});
    write_file("REFUSED.VOP", vop_of(*s));
    // Damaged so that the check reads the patterns where the records say a
    // sample lies, and cut short inside the samples.
    bytes largest = vop_of(tools::build_vor(tools::largest_song()));
    const std::size_t record_1 = 16u * testing::u16_at(largest, 16u * largest[34]);
    // The table of pattern paragraphs begins right behind the 64-byte header, with two bytes for
    // each pattern.
    const std::uint16_t pattern_10 = testing::u16_at(largest, 64 + 2 * 10);
    // Bytes 14 and 15 of the first record are its data paragraph, which now leads to pattern 10
    // instead of the sample.
    largest[record_1 + 14] = static_cast<std::uint8_t>(pattern_10 & 0xFF);
    largest[record_1 + 15] = static_cast<std::uint8_t>(pattern_10 >> 8);
    write_file("MISPLACED.VOP", largest);
    // Built anew, because the bytes above carry the misplaced paragraph.
    largest = vop_of(tools::build_vor(tools::largest_song()));
    largest.resize(largest.size() / 2);
    write_file("CUT.VOP", largest);
#if defined(_WIN32)
    fs::create_directory("FIFO.VOP");  // no FIFOs: a folder is not a regular file either
#else
    // Opening a FIFO to read normally waits for a writer, and there is none here, so the call must
    // recognise it without getting stuck.
    ASSERT_EQ(::mkfifo("FIFO.VOP", 0644), 0);
#endif
    for (const std::string name : {"SONG", "WARNED", "REFUSED", "MISPLACED", "CUT"}) {
        SCOPED_TRACE(name);
        message_log from_bytes;
        const vor_bytes_conversion expected = vop_to_vor_bytes(read_file(name + ".VOP"), name + ".VOP", from_bytes);
        recording_console expected_said("vop2vor");
        for (const message& m : from_bytes.messages) static_cast<void>(expected_said.deliver(m));
        fs::remove(name + ".VOR");
        recording_console said("vop2vor");
        const conversion_result result = vop_to_vor_file(name + ".VOP", name + ".VOR", {}, said);
        EXPECT_EQ(result.outcome, expected.result.outcome);
        EXPECT_EQ(said.out, expected_said.out);
        EXPECT_EQ(said.err, expected_said.err);
        // A refused source must leave no output at all, not even an empty one.
        EXPECT_EQ(fs::exists(name + ".VOR"), result.output_written);
        if (result.output_written) {
            EXPECT_EQ(read_file(name + ".VOR"), expected.vor);
        }
    }
    for (const auto& [name, err] : {std::pair<std::string, std::string>{"FIFO.VOP", "not a regular file"},
                                    {"MISSING.VOP", "cannot open: " + testing::missing_file_text()}}) {
        recording_console said("vop2vor");
        EXPECT_EQ(vop_to_vor_file(name, "OUT.VOR", {}, said).outcome, conversion_outcome::load_error);
        EXPECT_EQ(said.err, "vop2vor: " + name + ": " + err + "\n");
        EXPECT_FALSE(fs::exists("OUT.VOR"));
    }
}

}  // namespace
}  // namespace vor2vop
