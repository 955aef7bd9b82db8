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
            EXPECT_EQ(exit_code(exit_status_of(inspect_vop(file, path(name), v.view, v.pattern, sink))),
                      expected.status);
            EXPECT_EQ(sink.out, expected.out);
            EXPECT_EQ(sink.err, expected.err);
        }
        // Checking only: the findings alone, and the status of the summary.
        testing::recording_console sink("vopdump");
        const run_result summary = vopdump({path(name)});
        EXPECT_EQ(exit_code(exit_status_of(inspect_vop(file, path(name), vop_view::check_only, 0, sink))),
                  summary.status)
            << name;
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
    ASSERT_EQ(loaded.result, load_outcome::loaded);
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

    for (const unsigned j : {0u, 1u}) {
        EXPECT_EQ(vop_pattern_view(*reading.the_song, j),
                  vopdump({"--pattern", std::to_string(j), path("SMALL.VOP")}).out)
            << "pattern " << j;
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

TEST_F(ApiVopfile, ClassifyFileTellsSongsFromVopFilesByTheirHeaders) {
    bytes both = vop_;  // the VOR type and version bytes in pattern 0's length
    both[29] = 2;
    both[30] = 2;
    bytes fixed_only = vop_;  // no signature, every fixed value
    fixed_only[60] = 'X';
    bytes neither = fixed_only;
    neither[42] = 0;
    const struct {
        const char* what;
        bytes file;
        file_kind kind;
    } cases[] = {
        {"a song", vor_, file_kind::vor_song},
        {"a song with another type byte", read_file(path("NOTVOR.VOR")), file_kind::unknown},
        {"a VOP file", vop_, file_kind::vop_file},
        {"a VOP file with errors", read_file(path("ERRORS.VOP")), file_kind::vop_file},
        {"a cut VOP file", read_file(path("CUT.VOP")), file_kind::vop_file},
        {"a VOP header without its signature", fixed_only, file_kind::vop_file},
        {"a header with neither", neither, file_kind::unknown},
        {"both", both, file_kind::vor_song},
        {"an empty file", {}, file_kind::unknown},
        {"the first 63 bytes of a VOP file", bytes(vop_.begin(), vop_.begin() + 63), file_kind::unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(classify_file(c.file), c.kind);
        // The check takes for a VOP file what is one by its header.
        const std::vector<vop_problem> problems = check_vop(c.file);
        const bool refused = !problems.empty() && problems[0].what.starts_with("not a VOP file");
        if (c.kind != file_kind::vor_song) {
            EXPECT_EQ(refused, c.kind != file_kind::vop_file);
        }
    }
}

// Every single-byte change of the small VOP file that the check finds an
// error in: the map holds the check's problems, its blocks lie in file order, and each problem's offset is on exactly
// one block, the last one that begins at or before it.
TEST_F(ApiVopfile, MapVopPlacesTheBlocksOfADamagedFileAndMarksEachProblem) {
    const vop_map sound = map_vop(vop_);
    EXPECT_TRUE(sound.problems.empty());
    EXPECT_EQ(sound.blocks.size(), vop_block_map(vop_).size());
    std::size_t damaged = 0;
    for (std::size_t at = 0; at < vop_.size(); ++at) {
        for (const std::uint8_t change : {std::uint8_t{0x01}, std::uint8_t{0x80}}) {
            bytes f = vop_;
            f[at] ^= change;
            const vop_map map = map_vop(f);
            SCOPED_TRACE("byte " + std::to_string(at) + " changed by " + std::to_string(change));
            EXPECT_EQ(map.problems, check_vop(f));
            if (!has_errors(map.problems)) continue;
            ++damaged;
            EXPECT_TRUE(vop_block_map(f).empty());
            ASSERT_FALSE(map.blocks.empty());
            EXPECT_EQ(map.blocks[0].what, "header");
            std::vector<std::size_t> marked;
            for (std::size_t k = 0; k < map.blocks.size(); ++k) {
                const vop_block& b = map.blocks[k];
                if (k > 0) {
                    EXPECT_GE(16ull * b.paragraph, 16ull * map.blocks[k - 1].paragraph + map.blocks[k - 1].bytes);
                }
                for (const std::size_t offset : b.problem_offsets) {
                    EXPECT_GE(offset, 16ull * b.paragraph) << b.what;
                    if (k + 1 < map.blocks.size()) {
                        EXPECT_LT(offset, 16ull * map.blocks[k + 1].paragraph) << b.what;
                    }
                    marked.push_back(offset);
                }
            }
            std::vector<std::size_t> offsets;
            for (const vop_problem& p : map.problems) offsets.push_back(p.offset);
            EXPECT_EQ(marked, offsets);
        }
    }
    EXPECT_GT(damaged, 0u);
    for (const std::string name : {"EMPTY.VOP", "SMALL.VOR"}) {
        const vop_map map = map_vop(read_file(path(name)));
        EXPECT_TRUE(map.blocks.empty()) << name;
        EXPECT_EQ(map.problems, check_vop(read_file(path(name)))) << name;
    }
}

// A file cut or damaged at each part gives the parts before it as the whole
// file does, and says why the next could not be read.
TEST_F(ApiVopfile, ReadVopPartlyReadsEveryPartBeforeTheDamage) {
    const vop_reading whole = read_vop(vop_);
    ASSERT_TRUE(whole);
    const std::vector<vop_block> blocks = vop_block_map(vop_);
    const auto cut_in = [&](const std::string& what, std::ptrdiff_t into) {
        for (const vop_block& b : blocks) {
            if (b.what == what) return bytes(vop_.begin(), vop_.begin() + 16 * std::ptrdiff_t{b.paragraph} + into);
        }
        ADD_FAILURE() << "no block " << what;
        return bytes{};
    };
    bytes no_instruments = vop_;
    no_instruments[50] = 0;
    const struct {
        const char* what;
        bytes file;
        vop_part read;
    } cases[] = {
        {"the whole file", vop_, vop_part::patterns},
        {"no header", bytes(vop_.begin(), vop_.begin() + 63), vop_part::nothing},
        {"an instrument count of 0", no_instruments, vop_part::nothing},
        {"cut in the order block", cut_in("order block", 8), vop_part::header},
        {"cut in the records", cut_in("records", 100), vop_part::orders},
        {"cut in the first sample", cut_in("sample 1", 1), vop_part::instruments},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const vop_partial_reading r = read_vop_partly(c.file);
        ASSERT_TRUE(r.the_song);
        EXPECT_EQ(r.read, c.read);
        EXPECT_EQ(r.problem.empty(), c.read == vop_part::patterns);
        const song& s = *r.the_song;
        const song& w = *whole.the_song;
        if (c.read >= vop_part::header) {
            EXPECT_EQ(s.header.song_name, w.header.song_name);
            EXPECT_EQ(s.tempo, w.tempo);
            EXPECT_EQ(r.pattern_count, testing::u16_at(vop_, 48));
            EXPECT_EQ(r.instrument_count, testing::u16_at(vop_, 50));
            EXPECT_EQ(r.order_count, testing::u16_at(vop_, 52));
        } else {
            EXPECT_EQ(r.instrument_count, 0u);
        }
        if (c.read >= vop_part::orders) {
            EXPECT_EQ(s.orders[1].pattern, w.orders[1].pattern);
        }
        if (c.read >= vop_part::instruments) {
            EXPECT_EQ(s.instruments, w.instruments);
        }
        if (c.read >= vop_part::samples) {
            EXPECT_TRUE(std::ranges::equal(s.sample(0), w.sample(0)));
        }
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
        EXPECT_EQ(exit_code(exit_status_of(compare_vor_vop(read_file(path(c.source)), path(c.source),
                                                           read_file(path(c.output)), path(c.output), sink))),
                  expected.status);
        EXPECT_EQ(sink.out, expected.out);
        EXPECT_EQ(sink.err, expected.err);
    }
}

}  // namespace
}  // namespace vor2vop
