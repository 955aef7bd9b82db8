// The converting programs' -o FILE and -q, run for real: an output in
// another folder holds the bytes the output beside the source holds, a
// missing folder is named and not made, the source is never the output (also
// through a link), and a quiet run says nothing on standard output but still
// tells every failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.hpp"
#include "vor2vop/convert.hpp"
#include "vor2vop/vop2vor.hpp"
#include "vor_builder.hpp"

namespace vor2vop {
namespace {

namespace fs = std::filesystem;
using testing::program_result;
using testing::program_start;
using testing::read_file;
using testing::scratch_dir;
using testing::write_file;
using bytes = std::vector<std::uint8_t>;

// One converting program together with a song it accepts, so that each test can run the same
// checks on both directions of the conversion.
struct converter {
    std::string program, path;
    std::string source, output_beside;  // as the run names them
    bytes source_bytes;
};

// Both programs work on one small song. It is built as VOR bytes, and this process converts those
// to the VOP bytes that vop2vor needs as its source. The names mirror each other: SONG.VOR gives
// SONG.VOP with vor2vop, and SONG.VOP gives SONG.VOR with vop2vor.
std::vector<converter> converters() {
    tools::vor_source song;
    song.patterns.assign(2, tools::empty_source_pattern());
    tools::set_source_cell(song.patterns[1], 3, 1, tools::source_cell(0x40, 1, 30, 2, 9));
    song.instruments[0].sample.assign(300, 0x44);
    song.orders[0] = 1;
    const bytes vor = tools::build_vor(song);
    message_log ignored;
    const bytes vop = convert_bytes(vor, "SONG.VOR", ignored).vop;
    return {{"vor2vop", testing::program_path(), "SONG.VOR", "SONG.VOP", vor},
            {"vop2vor", testing::vop2vor_program_path(), "SONG.VOP", "SONG.VOR", vop}};
}

// Runs the program with dir as its working folder, so relative names in args and in the expected
// messages resolve there. A run that timed out or ended by a signal fails here; the exit status is
// left to the caller, since some tests expect a failure.
program_result run(const converter& c, const scratch_dir& dir, std::vector<std::string> args) {
    program_start start;
    start.args = {c.path};
    start.args.insert(start.args.end(), args.begin(), args.end());
    start.folder = dir.path().string();
    program_result r = testing::run_to_end(start);
    EXPECT_TRUE(r.end.exited && !r.end.timed_out) << "signal " << r.end.signal;
    return r;
}

TEST(OutputOptions, AnOutputElsewhereHoldsTheBytesOfTheOutputBeside) {
    for (const converter& c : converters()) {
        SCOPED_TRACE(c.program);
        scratch_dir dir;
        write_file(dir.file(c.source), c.source_bytes);
        ASSERT_EQ(run(c, dir, {"SONG"}).end.exit_code, 0);
        const bytes beside = read_file(dir.file(c.output_beside));
        // With the reference bytes kept, the file goes, so that the listing below shows whether
        // the run with -o also wrote beside the source.
        fs::remove(dir.file(c.output_beside));
        fs::create_directories(dir.file("OUT/deep"));

        const program_result r = run(c, dir, {"-o", "OUT/deep/x.bin", "SONG"});
        EXPECT_EQ(r.end.exit_code, 0) << r.err;
        EXPECT_EQ(r.out, "Loading " + c.source + "... Saving OUT/deep/x.bin... Done!\n");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(read_file(dir.file("OUT/deep/x.bin")), beside);
        EXPECT_EQ(fs::directory_iterator(dir.file("OUT/deep"))->path().filename(), "x.bin");
        // Exactly one entry: the output has its final name and no temporary stays next to it.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("OUT/deep")), fs::directory_iterator()), 1);
        EXPECT_EQ(dir.listing(), (std::vector<std::string>{"OUT", c.source}));

        // An absolute name, and the source given from another folder.
        const std::string absolute = dir.file("OUT/y");
        const program_result from_afar = run(c, dir, {"--output=" + absolute, dir.file("SONG")});
        EXPECT_EQ(from_afar.end.exit_code, 0) << from_afar.err;
        EXPECT_EQ(from_afar.out, "Loading " + dir.file(c.source) + "... Saving " + absolute + "... Done!\n");
        EXPECT_EQ(read_file(absolute), beside);
    }
}

TEST(OutputOptions, AMissingFolderIsNamedAndNotMade) {
    for (const converter& c : converters()) {
        SCOPED_TRACE(c.program);
        scratch_dir dir;
        write_file(dir.file(c.source), c.source_bytes);
        for (const bool quiet : {false, true}) {
            std::vector<std::string> args = {"-o", "NONE/deeper/x.bin", "SONG"};
            // The option goes in front, giving -q -o NONE/deeper/x.bin SONG, so -o keeps its
            // argument right behind it.
            if (quiet) args.insert(args.begin(), "-q");
            const program_result r = run(c, dir, args);
            EXPECT_EQ(r.end.exit_code, 1);
            // Even without -q no progress text appears: the folder is found missing before loading
            // is announced.
            EXPECT_EQ(r.out, "");
            // The message names the output's whole parent folder, not just NONE, the first part
            // that is missing.
            EXPECT_EQ(r.err, c.program + ": NONE/deeper: no such folder\n");
            EXPECT_EQ(dir.listing(), std::vector<std::string>{c.source});
        }
    }
}

TEST(OutputOptions, TheSourceIsNeverTheOutputAlsoThroughALink) {
    for (const converter& c : converters()) {
        SCOPED_TRACE(c.program);
        scratch_dir dir;
        write_file(dir.file(c.source), c.source_bytes);
        fs::create_directory(dir.file("links"));
#if defined(_WIN32)
        // A symbolic link needs a privilege there: a hard link names the same file too.
        fs::create_hard_link(dir.file(c.source), dir.file("links/LINK"));
#else
        // A relative target is resolved from the link's own folder, so ../SONG.VOR in links leads
        // to the source in the scratch folder.
        fs::create_symlink(fs::path("..") / c.source, dir.file("links/LINK"));
#endif
        // Three spellings of one file. Comparing names as text would catch only the first; the
        // link shares no part of its name with the source.
        for (const std::string& output : {c.source, "./" + c.source, std::string("links/LINK")}) {
            const program_result r = run(c, dir, {"-o", output, "SONG"});
            EXPECT_EQ(r.end.exit_code, 1) << output;
            // The refusal comes after loading is announced and before any text about saving.
            EXPECT_EQ(r.out, "Loading " + c.source + "... ") << output;
            EXPECT_EQ(r.err,
                      c.program + ": " + output + ": refusing to overwrite the source with its own conversion\n");
            EXPECT_EQ(read_file(dir.file(c.source)), c.source_bytes) << output;
#if !defined(_WIN32)
            // The link must still be a link: an output renamed over it would leave the source
            // whole but put a regular file in its place.
            EXPECT_TRUE(fs::is_symlink(dir.file("links/LINK")));
#endif
        }
    }
}

TEST(OutputOptions, AQuietRunSaysNothingOnSuccessAndEverythingOnFailure) {
    for (const converter& c : converters()) {
        SCOPED_TRACE(c.program);
        scratch_dir dir;
        write_file(dir.file(c.source), c.source_bytes);
        // The source's extension is kept: SONG.VOR without its first four characters is .VOR,
        // which gives JUNK.VOR. The program therefore finds the file, but its two bytes are no
        // song.
        write_file(dir.file("JUNK" + c.source.substr(4)), {'n', 'o'});

        const program_result loud = run(c, dir, {"SONG"});
        ASSERT_EQ(loud.end.exit_code, 0);
        const bytes beside = read_file(dir.file(c.output_beside));
        // Without this, the loud run's output could pass for the quiet run's below.
        fs::remove(dir.file(c.output_beside));
        // The extra argument is there to provoke a warning in a run that still succeeds.
        const program_result quiet = run(c, dir, {"-q", "SONG", "extra"});
        EXPECT_EQ(quiet.end.exit_code, 0);
        EXPECT_EQ(quiet.out, "");
        // Warnings are not progress: they still go to standard error.
        EXPECT_EQ(quiet.err,
                  c.program + ": warning: ignoring 1 argument after the source (extra): one run converts one song\n");
        EXPECT_EQ(read_file(dir.file(c.output_beside)), beside);

        // Each failure as the loud run tells it, on standard error and in the status.
        for (const std::string source : {"NONE", "JUNK"}) {
            const program_result told = run(c, dir, {source});
            const program_result kept = run(c, dir, {"--quiet", source});
            // The loud run has to fail and say why, or the comparisons below would hold for two
            // runs that both said nothing.
            EXPECT_NE(told.end.exit_code, 0) << source;
            EXPECT_FALSE(told.err.empty()) << source;
            EXPECT_EQ(kept.end.exit_code, told.end.exit_code) << source;
            EXPECT_EQ(kept.out, "") << source;
            EXPECT_EQ(kept.err, told.err) << source;
        }
    }
}

}  // namespace
}  // namespace vor2vop
