// The public VOP calls over bytes against vopdump on the same files: the
// check's findings, the views, the comparison, and the song a file holds.
#include "vor2vop/vopfile.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "test_support.hpp"
#include "vop_fixtures.hpp"

namespace vor2vop {
namespace {

using testing::read_file;
using testing::run_result;
using testing::scratch_dir;
using testing::write_file;
using bytes = std::vector<std::uint8_t>;

// The real vopdump in a child process.
run_result vopdump(std::vector<std::string> args) {
    testing::program_start start;
    start.args = {testing::vopdump_path()};
    start.args.insert(start.args.end(), args.begin(), args.end());
    const testing::program_result r = testing::run_to_end(start);
    EXPECT_TRUE(r.end.exited) << "vopdump did not exit";
    return {r.end.exit_code, r.out, r.err};
}

// The small song of the vopdump tests, its conversion, and damaged copies of
// that, each in a file of the scratch folder.
class ApiVopfile : public ::testing::Test {
protected:
    ApiVopfile() {
        vor_ = tools::build_vor(testing::small_source());
        vop_ = testing::convert(vor_).vop;
        add("SMALL.VOR", vor_);
        add("SMALL.VOP", vop_);
        bytes f = vop_;
        f[42] = 0;
        f[59] = 1;
        add("ERRORS.VOP", f);
        f = vop_;
        f[96 + 32 + 10] = 99;  // order entry 2: a warning only
        add("WARNING.VOP", f);
        add("CUT.VOP", bytes(vop_.begin(), vop_.begin() + 500));
        add("EMPTY.VOP", {});
        bytes other = vor_;
        other[32] = 97;  // another tempo
        add("OTHER.VOR", other);
        other = vor_;
        other[29] = 3;
        add("NOTVOR.VOR", other);
    }
    void add(const std::string& name, const bytes& content) {
        write_file(dir_.file(name), content);
        files_.push_back(name);
    }
    std::string path(const std::string& name) const { return dir_.file(name); }

    scratch_dir dir_;
    bytes vor_, vop_;
    std::vector<std::string> files_;
};

TEST_F(ApiVopfile, InspectVopPrintsWhatVopdumpPrintsForEveryFileAndView) {
    const struct {
        std::vector<std::string> options;
        vop_view view;
        unsigned pattern;
    } views[] = {
        {{}, vop_view::summary, 0},
        {{"--pattern", "1"}, vop_view::pattern, 1},
        {{"--pattern", "2"}, vop_view::pattern, 2},  // the file holds patterns 0 and 1
        {{"--patterns"}, vop_view::all_patterns, 0},
    };
    for (const std::string& name : files_) {
        const bytes file = read_file(path(name));
        for (const auto& v : views) {
            SCOPED_TRACE(name + " " + (v.options.empty() ? "" : v.options[0]) + " " + std::to_string(v.pattern));
            std::vector<std::string> args = v.options;
            args.push_back(path(name));
            const run_result expected = vopdump(args);
            testing::recording_console sink("vopdump");
            EXPECT_EQ(inspect_vop(file, path(name), v.view, v.pattern, sink), expected.status);
            EXPECT_EQ(sink.out, expected.out);
            EXPECT_EQ(sink.err, expected.err);
        }
        // Checking only: the findings alone, and the status of the summary.
        testing::recording_console sink("vopdump");
        const run_result summary = vopdump({path(name)});
        EXPECT_EQ(inspect_vop(file, path(name), vop_view::check_only, 0, sink), summary.status) << name;
        EXPECT_EQ(sink.out, "") << name;
        EXPECT_EQ(sink.err, summary.err) << name;
    }
}

TEST_F(ApiVopfile, CheckVopGivesTheFindingsVopdumpReports) {
    for (const std::string& name : files_) {
        SCOPED_TRACE(name);
        const std::vector<vop_problem> problems = check_vop(read_file(path(name)));
        std::string lines;
        bool errors = false;
        for (const vop_problem& p : problems) {
            lines += format_message(
                "vopdump", {p.warning ? message_kind::warning : message_kind::error, path(name), p.offset, p.what});
            errors = errors || !p.warning;
        }
        const run_result r = vopdump({path(name)});
        EXPECT_EQ(lines, r.err);
        EXPECT_EQ(has_errors(problems), errors);
        EXPECT_EQ(has_errors(problems), r.status != 0);
    }
    EXPECT_TRUE(check_vop(vop_).empty());
    EXPECT_FALSE(has_errors(check_vop(read_file(path("WARNING.VOP")))));
    EXPECT_TRUE(has_errors(check_vop(read_file(path("ERRORS.VOP")))));
}

TEST_F(ApiVopfile, ReadVopGivesTheSongTheSourceHoldsOrSaysWhyNot) {
    const vop_reading reading = read_vop(vop_);
    ASSERT_TRUE(reading) << reading.problem;
    EXPECT_EQ(reading.problem, "");
    const auto loaded = testing::load_source(vor_);
    ASSERT_EQ(loaded.result, 0);
    const song& want = *loaded.s;
    const song& got = *reading.the_song;
    EXPECT_EQ(got.tempo, want.tempo);
    EXPECT_EQ(got.header, want.header);
    for (std::size_t k = 0; k < order_capacity; ++k) EXPECT_EQ(got.orders[k].pattern, want.orders[k].pattern) << k;
    for (std::size_t j = 0; j < pattern_capacity; ++j) {
        EXPECT_TRUE(std::ranges::equal(got.packed_pattern(j), want.packed_pattern(j))) << "pattern " << j;
    }
    for (std::size_t i = 0; i < instrument_capacity; ++i) {
        // A VOP file stores no record behind its last sample: such slots read
        // back all zero, as empty slots.
        if (got.instruments[i].type == 0) {
            EXPECT_EQ(want.instruments[i].type, 0) << "instrument " << i;
            continue;
        }
        instrument_record placed = want.instruments[i];
        placed.data_para = got.instruments[i].data_para;  // each file places the sample where it lays it out
        EXPECT_EQ(got.instruments[i], placed) << "instrument " << i;
        EXPECT_TRUE(std::ranges::equal(got.sample(i), want.sample(i))) << "sample " << i;
    }

    for (const std::string name : {"CUT.VOP", "EMPTY.VOP", "SMALL.VOR"}) {
        const vop_reading refused = read_vop(read_file(path(name)));
        EXPECT_FALSE(refused) << name;
        EXPECT_NE(refused.problem, "") << name;
    }
}

// The map names every block of the layout once, in file order, and the
// blocks tile the file: each begins on the first paragraph at or after the
// end of the one before (filler of fewer than 16 bytes between them), and
// the last ends where the file does.
TEST_F(ApiVopfile, BlockMapTilesTheFileWithEveryBlockOfTheLayout) {
    for (const std::string name : {"SMALL.VOP", "WARNING.VOP"}) {
        const bytes file = read_file(path(name));
        const std::vector<vop_block> blocks = vop_block_map(file);
        ASSERT_GE(blocks.size(), 5u) << name;
        const std::vector<std::string> fixed = {"header", "pattern pointers", "instrument pointers", "order block",
                                                "records"};
        for (std::size_t k = 0; k < fixed.size(); ++k) EXPECT_EQ(blocks[k].what, fixed[k]) << name;
        const vop_reading reading = read_vop(file);
        ASSERT_TRUE(reading);
        std::size_t patterns = 0, samples = 0;
        std::uint64_t end = 0;
        for (const vop_block& b : blocks) {
            if (b.what.starts_with("pattern ") && b.what != "pattern pointers") ++patterns;
            if (b.what.starts_with("sample ")) ++samples;
            const std::uint64_t at = 16ull * b.paragraph;
            EXPECT_EQ(at, (end + 15) / 16 * 16) << name << ": " << b.what;
            end = at + b.bytes;
        }
        EXPECT_EQ(end, file.size()) << name;
        std::size_t stored_samples = 0;
        for (const instrument_record& r : reading.the_song->instruments) stored_samples += r.type == 1 ? 1 : 0;
        EXPECT_EQ(samples, stored_samples) << name;
        EXPECT_EQ(patterns, testing::u16_at(file, 48)) << name;  // the header's pattern count
    }
    for (const std::string name : {"ERRORS.VOP", "CUT.VOP", "EMPTY.VOP", "SMALL.VOR"}) {
        EXPECT_TRUE(vop_block_map(read_file(path(name))).empty()) << name;
    }
}

TEST_F(ApiVopfile, CompareVorVopPrintsWhatVopdumpCompareDoes) {
    const struct {
        const char* source;
        const char* output;
        int status;
    } cases[] = {
        {"SMALL.VOR", "SMALL.VOP", 0},    // the same song
        {"OTHER.VOR", "SMALL.VOP", 1},    // a difference
        {"SMALL.VOR", "WARNING.VOP", 1},  // the warning, and the order entry differs
        {"SMALL.VOR", "ERRORS.VOP", 1},   // the check's findings only
        {"NOTVOR.VOR", "SMALL.VOP", 1},   // the reader's refusal
        {"SMALL.VOP", "SMALL.VOR", 1},    // the two swapped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " " + c.output);
        const run_result expected = vopdump({"--compare", path(c.source), path(c.output)});
        EXPECT_EQ(expected.status, c.status);
        testing::recording_console sink("vopdump");
        EXPECT_EQ(
            compare_vor_vop(read_file(path(c.source)), path(c.source), read_file(path(c.output)), path(c.output), sink),
            expected.status);
        EXPECT_EQ(sink.out, expected.out);
        EXPECT_EQ(sink.err, expected.err);
    }
}

}  // namespace
}  // namespace vor2vop
