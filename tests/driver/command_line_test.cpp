// The real program's command line: options only as the first argument, "--"
// ending them, and further arguments after the source ignored with a warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/conversion.hpp"
#include "test_support.hpp"
#include "vor2vop/convert.hpp"
#include "vor_builder.hpp"

namespace vor2vop {
namespace {

using testing::program_result;
using testing::program_start;
using testing::read_file;
using testing::scratch_dir;
using testing::write_file;

const std::string usage = "VOR->VOP V1.0\nusage: VOR2VOP sourcefile[.VOR]\n";
const std::string converted_song = "Loading SONG.VOR... Saving SONG.VOP... Done!\n";

// Gives the whole warning line, newline included, so that a case can compare all of standard error
// and not just a part of it.
std::string ignoring(const std::string& what) {
    return "vor2vop: warning: ignoring " + what + ": one run converts one song\n";
}

// Each case is a separate run of the program in the same folder, judged by its exit status, both
// output streams, the folder's listing and the bytes written.
TEST(CommandLine, EachFormOfTheArgumentsGivesItsTextStatusAndOutput) {
    tools::vor_source song;
    song.patterns.assign(1, tools::empty_source_pattern());
    tools::set_source_cell(song.patterns[0], 3, 1, tools::source_cell(0x40, 1, 65, 0, 0));
    song.instruments[0].sample.assign(50, 0x44);
    const std::vector<std::uint8_t> source = tools::build_vor(song);
    message_log ignored;
    // The expected bytes come from converting in this process under the name SONG.VOR. The
    // "--help" source is held to them too, so the output must not depend on the source's name.
    const std::vector<std::uint8_t> expected = convert_bytes(source, "SONG.VOR", ignored).vop;
    ASSERT_FALSE(expected.empty());

    scratch_dir dir;
    // A source whose name is an option's: only "--" before it makes it one.
    write_file(dir.file("--help.VOR"), source);
    write_file(dir.file("SONG.VOR"), source);
    // Taken before the first run: the folder has to come back to exactly this list after each
    // case.
    const std::vector<std::string> sources = dir.listing();

    const std::string help = usage + help_text;
    const std::string version = std::string("vor2vop ") + VOR2VOP_PROJECT_VERSION + "\n";
    const struct {
        std::vector<std::string> args;
        int status;
        std::string out, err;
        std::string output;  // the file written, if any
    } cases[] = {
        {{}, 0, usage, "", ""},
        {{"--help"}, 0, help, "", ""},
        {{"-h"}, 0, help, "", ""},
        {{"--help", "SONG"}, 0, help, "", ""},
        {{"--version"}, 0, version, "", ""},
        {{"--version", "SONG", "x"}, 0, version, "", ""},
        {{"--"}, 0, usage, "", ""},
        {{"--", "--help"}, 0, "Loading --help.VOR... Saving --help.VOP... Done!\n", "", "--help.VOP"},
        {{"--", "SONG"}, 0, converted_song, "", "SONG.VOP"},
        {{"SONG"}, 0, converted_song, "", "SONG.VOP"},
        {{"SONG", "extra1", "extra2"},
         0,
         converted_song,
         ignoring("2 arguments after the source (extra1 extra2)"),
         "SONG.VOP"},
        // An option after the source is one more ignored argument.
        {{"SONG", "--help"}, 0, converted_song, ignoring("1 argument after the source (--help)"), "SONG.VOP"},
        // Any other first argument names a source, even one that looks like an option.
        {{"-v"}, 1, "Loading -v.VOR... ", "vor2vop: -v.VOR: cannot open: No such file or directory\n", ""},
    };
    for (const auto& c : cases) {
        std::string name = "vor2vop";
        // The trace shows the command line as typed, so a failure names its case.
        for (const std::string& arg : c.args) name += " " + arg;
        SCOPED_TRACE(name);
        program_start start;
        start.args = {testing::program_path()};
        // The program's own path stays first and the case's arguments follow it, so an empty list
        // means a run with no arguments.
        start.args.insert(start.args.end(), c.args.begin(), c.args.end());
        // Running inside the folder lets the cases use bare names, and keeps the scratch path out
        // of the expected texts.
        start.folder = dir.path().string();
        const program_result r = testing::run_to_end(start);
        ASSERT_FALSE(r.end.timed_out);
        // The exit code means something only for a run that exited, so a run ended by a signal
        // stops the test here.
        ASSERT_TRUE(r.end.exited) << "signal " << r.end.signal;
        EXPECT_EQ(r.end.exit_code, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        std::vector<std::string> files = sources;
        if (!c.output.empty()) files.push_back(c.output);
        // The output is appended last but may belong earlier: "--help.VOP" goes before
        // "--help.VOR".
        std::ranges::sort(files);
        EXPECT_EQ(dir.listing(), files);
        if (!c.output.empty()) {
            EXPECT_EQ(read_file(dir.file(c.output)), expected);
            // Without this the next case would find an output it did not write, and its listing
            // would not match.
            std::filesystem::remove(dir.file(c.output));
        }
        // No case may alter its source, whether it converts or not.
        EXPECT_EQ(read_file(dir.file("SONG.VOR")), source);
    }
}

}  // namespace
}  // namespace vor2vop
