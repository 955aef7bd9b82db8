/*
 * Supplies the songs and files that the vopdump and VOP format tests work on, and runs vopdump
 * inside the test process. convert passes VOR bytes through a scratch directory, load_song and
 * save_to_file, and returns the loaded song beside the file bytes, so a test can compare the two.
 * The checks in convert and parsed are EXPECT ones: a failure is recorded and the helper still
 * returns its value.
 */
#include "vop_fixtures.hpp"

#include <gtest/gtest.h>

#include "base/system_texts.hpp"
#include "programs/vopdump/run_vopdump.hpp"
#include "test_support.hpp"
#include "vop/parse_vop.hpp"
#include "vop/save_song.hpp"
#include "vor/load_song.hpp"

namespace vor2vop::testing {

conversion convert(const std::vector<std::uint8_t>& vor) {
    scratch_dir dir;
    write_file(dir.file("SONG.VOR"), vor);
    conversion c;
    c.source = fresh_song();
    recording_console console;
    EXPECT_EQ(load_song(*c.source, *testing::fresh_workspace(), input::file(dir.file("SONG.VOR")), console),
              load_outcome::loaded)
        << console.err;
    EXPECT_TRUE(testing::save_to_file(*c.source, dir.file("SONG.VOP"), console)) << console.err;
    c.vop = read_file(dir.file("SONG.VOP"));
    c.warnings = console.err;
    return c;
}

// Pattern 0 packs into 2 length bytes, 64 row ends and records of 8, 2 and 6 bytes in rows 0, 5
// and 63, which makes 82. Tests name offsets that follow from these sizes, so changing a cell or a
// sample length here can move the blocks behind it.
tools::vor_source small_source() {
    using namespace tools;
    vor_source source;
    source.song_name = name_field<20>("Small");
    source.tracker_name = name_field<8>("TESTS");
    source.tempo = 96;
    source.instruments[0].name = name_field<13>("lead");
    source.instruments[0].sample.resize(100);
    for (std::size_t i = 0; i < 100; ++i) source.instruments[0].sample[i] = static_cast<std::uint8_t>(i * 3);
    source.instruments[0].loop_start = 10;
    source.instruments[0].loop_end = 90;
    source.instruments[0].volume = 50;
    source.instruments[1].name = name_field<13>("gone");  // no sample: an empty record
    source.instruments[2].name = name_field<13>("hit");
    source.instruments[2].sample.assign(37, 0x81);

    vor_pattern first = empty_source_pattern();
    set_source_cell(first, 0, 0, source_cell(0x40, 1, source_no_volume, 0, 0));            // 20 40 01
    set_source_cell(first, 0, 1, source_cell(source_no_note, 0, 48, 0, 0));                // 41 30
    set_source_cell(first, 0, 3, source_cell(source_no_note, 0, source_no_volume, 1, 6));  // 83 01 06
    set_source_cell(first, 5, 0, source_cell(source_no_note, 0, 10, 0, 0));
    set_source_cell(first, 63, 2, source_cell(0x32, 3, 64, 4, 0x0F));
    vor_pattern second = empty_source_pattern();
    set_source_cell(second, 10, 0, source_cell(0x37, 3, 20, 0, 0));
    source.patterns = {first, second};
    source.orders[0] = 0;
    source.orders[1] = 1;
    source.orders[2] = 0;
    return source;
}

std::unique_ptr<song> parsed(const std::vector<std::uint8_t>& vop) {
    auto s = std::make_unique<song>();
    std::string problem;
    EXPECT_TRUE(parse_vop(vop, *s, problem)) << problem;
    return s;
}

run_result run_vopdump_as_program(std::vector<std::string> args) {
    recording_console console("vopdump");
    args.insert(args.begin(), "vopdump");
    const vopdump_end end = run_vopdump(args, console);
    // Appended after the run, so the usage text comes behind whatever the run itself wrote to err.
    if (end.usage_on_stderr) console.err += system_texts::vopdump_usage;
    return {exit_code(end.status), console.out, console.err};
}

}  // namespace vor2vop::testing
