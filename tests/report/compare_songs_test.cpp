/*
 * Checks the comparison of a source song with its converted output, both the wording of each
 * difference and the count. Each test converts the same small source and parses the resulting
 * bytes into a second song. Changes are made only to that second song, so in every message the
 * planted value is the one "in the output". An untouched pair must compare as equal, which is what
 * lets the other tests blame each difference on the change they made.
 */
#include "report/compare_songs.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "vop_fixtures.hpp"

namespace vor2vop {
namespace {

using testing::convert;
using testing::small_source;

// One row of the table below. The category only labels a failing case; the change is applied to
// the parsed output, and the first message must match to the letter.
struct planted {
    const char* category;
    std::function<void(song&)> change;
    const char* first;  // the first difference reported
};

// The packed bytes of pattern j, writable.
std::uint8_t* packed(song& s, std::size_t j) { return s.pattern_data[j].bytes.get(); }

TEST(CompareSongs, FindsAPlantedDifferenceInEachCategory) {
    // Messages count orders, patterns, rows and channels from 0 but instruments from 1, so
    // instruments[2] is "instrument 3". Changing byte 0 of a pattern touches only its length
    // field: the cells still decode alike, and the message says "packed differently" instead of
    // naming a cell.
    const std::vector<planted> table = {
        {"song name", [](song& s) { s.header.song_name[2] = 'X'; },
         "song name byte 2: 97 in the source, 88 in the output"},
        {"tracker name", [](song& s) { s.header.tracker_name[7] = 1; },
         "tracker name byte 7: 0 in the source, 1 in the output"},
        {"tempo", [](song& s) { s.tempo = 97; }, "tempo: 96 in the source, 97 in the output"},
        {"order entry", [](song& s) { s.orders[1].pattern = 0; },
         "order entry 1 pattern: 1 in the source, 0 in the output"},
        {"order entry past the list", [](song& s) { s.orders[200].pattern = 3; },
         "order entry 200 pattern: 255 in the source, 3 in the output"},
        {"order entry byte", [](song& s) { s.orders[0].reserved[3] = 9; },
         "order entry 0 byte 3: 0 in the source, 9 in the output"},
        {"instrument volume", [](song& s) { s.instruments[0].volume = 51; },
         "instrument 1 volume: 50 in the source, 51 in the output"},
        {"instrument loop", [](song& s) { s.instruments[0].loop_end = 91; },
         "instrument 1 loop end: 90 in the source, 91 in the output"},
        {"instrument name", [](song& s) { s.instruments[2].sample_name[0] = 'H'; },
         "instrument 3 sample name byte 0: 104 in the source, 72 in the output"},
        {"empty record's data paragraph", [](song& s) { s.instruments[1].data_para = 4; },
         "instrument 2 data paragraph: 0 in the source, 4 in the output"},
        {"an instrument beyond the stored ones", [](song& s) { s.instruments[10].type = 1; },
         "instrument 11 type: 0 in the source, 1 in the output"},
        {"pattern cell", [](song& s) { packed(s, 0)[3] = 0x41; },
         "pattern 0, row 0, channel 0: note C-4 in the source, C#4 in the output"},
        {"pattern cell, two fields", [](song& s) { packed(s, 0)[3] = 0x41, packed(s, 0)[4] = 2; },
         "pattern 0, row 0, channel 0: note C-4 in the source, C#4 in the output; instrument 1 in the source, 2 in the "
         "output"},
        {"pattern packed differently", [](song& s) { packed(s, 0)[0] = 99; },
         "pattern 0: the same cells, packed differently (82 bytes in the source, 82 in the output)"},
        {"pattern missing", [](song& s) { s.pattern_data[1] = {}; }, "pattern 1: in the source only"},
        {"sample byte", [](song& s) { s.sample_data[2].bytes[36] = 0; },
         "sample of instrument 3: byte 36 is 129 in the source, 0 in the output (1 byte differs)"},
    };
    const testing::conversion c = convert(tools::build_vor(small_source()));
    for (const planted& p : table) {
        SCOPED_TRACE(p.category);
        // Parsed anew for each row, so one planted change can't carry over into the next.
        auto out = testing::parsed(c.vop);
        p.change(*out);
        const song_differences d = compare_songs(*c.source, *out, 3);
        // Guards the index below: with no difference found, first[0] would not exist.
        ASSERT_FALSE(d.first.empty());
        EXPECT_EQ(d.first[0], p.first);
    }
}

// data_para counts source paragraphs in one song and output paragraphs in
// the other; a record of type 1 is compared through the bytes it points at.
TEST(CompareSongs, SampleParagraphsCountAsTheSameWhenTheBytesAre) {
    const testing::conversion c = convert(tools::build_vor(small_source()));
    const auto out = testing::parsed(c.vop);
    // Makes sure the two paragraph numbers really differ; if they were equal, a total of 0 would
    // prove nothing about how they are compared.
    ASSERT_NE(c.source->instruments[0].data_para, out->instruments[0].data_para);
    EXPECT_EQ(compare_songs(*c.source, *out, 3).total, 0u);
}

TEST(CompareSongs, KeepsTheFirstDifferencesAndCountsThemAll) {
    const testing::conversion c = convert(tools::build_vor(small_source()));
    auto out = testing::parsed(c.vop);
    for (auto& b : out->header.song_name) b = 'Z';  // one field: one difference
    out->tempo = 1;
    // A byte never equals its complement, so exactly 100 bytes change, yet they count as one
    // difference. Byte 0 goes from 0 to 255.
    for (std::size_t i = 0; i < 100; ++i)
        out->sample_data[0].bytes[i] = static_cast<std::uint8_t>(~out->sample_data[0].bytes[i]);
    out->pattern_data[0] = {};
    // The limit of 2 bounds only the stored messages. The total still counts all four: song name,
    // tempo, the missing pattern and the sample.
    const song_differences d = compare_songs(*c.source, *out, 2);
    EXPECT_EQ(d.total, 4u);
    EXPECT_EQ(d.first, (std::vector<std::string>{"song name byte 0: 83 in the source, 90 in the output",
                                                 "tempo: 96 in the source, 1 in the output"}));
    // A limit above the number found adds nothing: four messages come back, with the sample last,
    // after the pattern.
    const song_differences all = compare_songs(*c.source, *out, 10);
    ASSERT_EQ(all.first.size(), 4u);
    EXPECT_EQ(all.first[3], "sample of instrument 1: byte 0 is 0 in the source, 255 in the output (100 bytes differ)");
}

}  // namespace
}  // namespace vor2vop
