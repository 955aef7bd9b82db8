/*
 * Checks how notes, cells and whole patterns are turned into text. The first two tests feed
 * hand-made values to the note and cell formatting; the others convert a built source, parse the
 * result and view its patterns. Expected lines are spelled out in full, because column widths and
 * padding are part of what is checked.
 */
#include "report/pattern_view.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "report/note_name.hpp"
#include "vop_fixtures.hpp"

namespace vor2vop {
namespace {

TEST(PatternView, NotesReadAsSemitoneAndOctave) {
    // The high four bits are the octave and the low four the semitone: 0x41 is octave 4, semitone
    // 1, so "C#4". Octaves above 9 print in hex (0xA3 is "D#A"), semitones above 11 give the raw
    // byte after an "x", and 255 means no note.
    const std::vector<std::pair<std::uint8_t, const char*>> table = {
        {0x00, "C-0"}, {0x40, "C-4"}, {0x41, "C#4"}, {0x42, "D-4"}, {0x46, "F#4"}, {0x4B, "B-4"},
        {0xA3, "D#A"}, {0x4C, "x4C"}, {0x0F, "x0F"}, {254, "xFE"},  {255, "..."},
    };
    for (const auto& [note, text] : table) EXPECT_EQ(note_name(note), text) << int(note);
}

TEST(PatternView, CellsShowEveryFieldOrDots) {
    // "Absent" differs by field: 255 for note and volume, 0 for the instrument. A volume of 0 is
    // therefore printed. Command and info turn to dots only when both are 0.
    EXPECT_EQ(cell_text(empty_cell), "... .. ... . ..");
    EXPECT_EQ(cell_text(cell{0x40, 1, 255, 0, 0}), "C-4 01 ... . ..");
    EXPECT_EQ(cell_text(cell{255, 0, 0, 0, 0}), "... ..   0 . ..");
    EXPECT_EQ(cell_text(cell{0x32, 31, 127, 15, 0xAB}), "D-3 31 127 F AB");
    EXPECT_EQ(cell_text(cell{255, 0, 255, 0, 7}), "... .. ... 0 07");  // info without a command
    EXPECT_EQ(cell_text(cell{255, 0, 255, 0x1A, 0}), "... .. ... 1A 00");
}

// A final newline adds no empty entry, so the counts below are real lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(PatternView, ShowsOneLinePerRowAndOnlyTheChannelsInUse) {
    const testing::conversion c = testing::convert(tools::build_vor(testing::small_source()));
    const auto s = testing::parsed(c.vop);

    const std::vector<std::string> first = lines(pattern_view(*s, 0));
    // A title, a header and 64 rows, so row r is at index r + 2: row 5 is first[7].
    ASSERT_EQ(first.size(), 66u);
    EXPECT_EQ(first[0], "pattern 0: 82 bytes packed");
    EXPECT_EQ(first[1], "row | channel 0       | channel 1       | channel 2       | channel 3");
    EXPECT_EQ(first[2], " 00 | C-4 01 ... . .. | ... ..  48 . .. | ... .. ... . .. | ... .. ... 1 06");
    EXPECT_EQ(first[3], " 01 | ... .. ... . .. | ... .. ... . .. | ... .. ... . .. | ... .. ... . ..");
    EXPECT_EQ(first[7], " 05 | ... ..  10 . .. | ... .. ... . .. | ... .. ... . .. | ... .. ... . ..");
    EXPECT_EQ(first[65], " 63 | ... .. ... . .. | ... .. ... . .. | D-3 03  64 4 0F | ... .. ... . ..");

    const std::vector<std::string> second = lines(pattern_view(*s, 1));
    EXPECT_EQ(second[1], "row | channel 0");
    EXPECT_EQ(second[12], " 10 | G-3 03  20 . ..");
}

TEST(PatternView, AnEmptyBlockAnUnusedPatternAndCutRowsSaySo) {
    const testing::conversion none = testing::convert(tools::build_vor(tools::vor_source{}));
    EXPECT_EQ(pattern_view(*testing::parsed(none.vop), 0), "pattern 0: empty block, the song holds no such pattern\n");

    tools::vor_source source;
    source.patterns.assign(1, tools::empty_source_pattern());
    const testing::conversion blank = testing::convert(tools::build_vor(source));
    const std::vector<std::string> view = lines(pattern_view(*testing::parsed(blank.vop), 0));
    // The 66 bytes in the title are a two-byte length field plus 64 row ends; they match the line
    // count only by chance.
    ASSERT_EQ(view.size(), 66u);
    EXPECT_EQ(view[0], "pattern 0: 66 bytes packed, no channel used");
    EXPECT_EQ(view[1], "row");
    EXPECT_EQ(view[65], " 63");

    const auto cut = testing::parsed(blank.vop);
    cut->pattern_size[0] = 40;  // the length field and 38 row ends
    EXPECT_EQ(pattern_view(*cut, 0), "pattern 0: 40 bytes packed, which end before its 64th row\n");
}

}  // namespace
}  // namespace vor2vop
