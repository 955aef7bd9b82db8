// The real program's command line: options only before the source and only
// in full, in the usual forms, "--" ending them, any other argument beginning
// with '-' before the source a usage error, further arguments after the
// source ignored with a warning, and names with control characters quoted in
// diagnostics.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "programs/common/version_text.hpp"
#include "programs/vor2vop/conversion.hpp"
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

std::string ignoring(const std::string& what) {
    return "vor2vop: warning: ignoring " + what + ": one run converts one song\n";
}

TEST(CommandLine, EachFormOfTheArgumentsGivesItsTextStatusAndOutput) {
    tools::vor_source song;
    song.patterns.assign(1, tools::empty_source_pattern());
    tools::set_source_cell(song.patterns[0], 3, 1, tools::source_cell(0x40, 1, 65, 0, 0));
    song.instruments[0].sample.assign(50, 0x44);
    const std::vector<std::uint8_t> source = tools::build_vor(song);
    message_log ignored;
    const std::vector<std::uint8_t> expected = convert_bytes(source, "SONG.VOR", ignored).vop;
    ASSERT_FALSE(expected.empty());

    scratch_dir dir;
    // A source whose name is an option's: only "--" before it makes it one.
    write_file(dir.file("--help.VOR"), source);
    write_file(dir.file("-.VOR"), source);
    write_file(dir.file("SONG.VOR"), source);
#if !defined(_WIN32)  // no line break in a name there
    write_file(dir.file("two\nlines.VOR"), source);
#endif
    const std::vector<std::string> sources = dir.listing();

    const std::string help = usage + help_text;
    const std::string version = version_text("vor2vop");
    ASSERT_EQ(version.substr(0, version.find('\n')), std::string("vor2vop ") + VOR2VOP_PROJECT_VERSION);
    const auto usage_error = [](const std::string& what) { return "vor2vop: " + what + "; see vor2vop --help\n"; };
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
        {{"SONG", "-q"}, 0, converted_song, ignoring("1 argument after the source (-q)"), "SONG.VOP"},
        // Any other first argument beginning with '-' is refused before anything is opened.
        // Several options, each in the usual forms; the output exactly as named.
        {{"-q", "SONG"}, 0, "", "", "SONG.VOP"},
        {{"--quiet", "--", "SONG"}, 0, "", "", "SONG.VOP"},
        {{"-o", "OUT.VOP", "SONG"}, 0, "Loading SONG.VOR... Saving OUT.VOP... Done!\n", "", "OUT.VOP"},
        {{"-oOUT", "SONG"}, 0, "Loading SONG.VOR... Saving OUT... Done!\n", "", "OUT"},
        {{"--output=OUT.vop", "SONG"}, 0, "Loading SONG.VOR... Saving OUT.vop... Done!\n", "", "OUT.vop"},
        {{"--output", "OUT.VOP", "SONG"}, 0, "Loading SONG.VOR... Saving OUT.VOP... Done!\n", "", "OUT.VOP"},
        {{"-qoOUT.VOP", "SONG"}, 0, "", "", "OUT.VOP"},
        {{"-q", "-o", "OUT.VOP", "--", "-"}, 0, "", "", "OUT.VOP"},
        {{"-o", "SONG.VOR", "SONG"},
         1,
         "Loading SONG.VOR... ",
         "vor2vop: SONG.VOR: refusing to overwrite the source with its own conversion\n",
         ""},
        // Any other argument beginning with '-' before the source is refused before anything is opened.
        {{"-v"}, 2, "", usage_error("unknown option -v"), ""},
        {{"-q", "-x", "SONG"}, 2, "", usage_error("unknown option -x"), ""},
        {{"-qx", "SONG"}, 2, "", usage_error("unknown option -qx"), ""},
        {{"-hx"}, 2, "", usage_error("unknown option -hx"), ""},
        {{"--frobnicate"}, 2, "", usage_error("unknown option --frobnicate"), ""},
        {{"--frobnicate=1", "SONG"}, 2, "", usage_error("unknown option --frobnicate=1"), ""},
        {{"--vers"}, 2, "", usage_error("unknown option --vers"), ""},
        {{"--outp", "OUT.VOP", "SONG"}, 2, "", usage_error("unknown option --outp"), ""},
        {{"--help=x"}, 2, "", usage_error("option --help takes no value"), ""},
        {{"--version=1", "SONG"}, 2, "", usage_error("option --version takes no value"), ""},
        {{"--quiet=", "SONG"}, 2, "", usage_error("option --quiet takes no value"), ""},
        {{"-o"}, 2, "", usage_error("--output takes a file name"), ""},
        {{"--output=", "SONG"}, 2, "", usage_error("--output takes a file name"), ""},
        {{"-\x1b[2J"}, 2, "", usage_error("unknown option '-'$'\\e''[2J'"), ""},
        {{"-"}, 2, "", usage_error("- is not a source: standard input cannot be converted"), ""},
        {{"-q", "-"}, 2, "", usage_error("- is not a source: standard input cannot be converted"), ""},
        // "--" as an option's value ends nothing.
        {{"-o", "--", "-"}, 2, "", usage_error("- is not a source: standard input cannot be converted"), ""},
        // A song whose name begins with '-'.
        {{"--", "-"}, 0, "Loading -.VOR... Saving -.VOP... Done!\n", "", "-.VOP"},
        {{"./-"}, 0, "Loading ./-.VOR... Saving ./-.VOP... Done!\n", "", "-.VOP"},
        // A line break in a name: as it is on standard output, quoted in diagnostics.
        {{"two\nlines"}, 0, "Loading two\nlines.VOR... Saving two\nlines.VOP... Done!\n", "", "two\nlines.VOP"},
        {{"no\nsuch"},
         1,
         "Loading no\nsuch.VOR... ",
         "vor2vop: 'no'$'\\n''such.VOR': cannot open: " + testing::missing_file_text() + "\n",
         ""},
        {{"SONG", "x\ty"}, 0, converted_song, ignoring("1 argument after the source ('x'$'\\t''y')"), "SONG.VOP"},
    };
    for (const auto& c : cases) {
#if defined(_WIN32)
        // Windows has no names with a line break: nothing to convert or to miss.
        if (std::ranges::any_of(c.args, [](const std::string& a) { return a.find('\n') != std::string::npos; })) {
            continue;
        }
#endif
        std::string name = "vor2vop";
        for (const std::string& arg : c.args) name += " " + arg;
        SCOPED_TRACE(name);
        program_start start;
        start.args = {testing::program_path()};
        start.args.insert(start.args.end(), c.args.begin(), c.args.end());
        start.folder = dir.path().string();
        const program_result r = testing::run_to_end(start);
        ASSERT_FALSE(r.end.timed_out);
        ASSERT_TRUE(r.end.exited) << "signal " << r.end.signal;
        EXPECT_EQ(r.end.exit_code, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        std::vector<std::string> files = sources;
        if (!c.output.empty()) files.push_back(c.output);
        std::ranges::sort(files);
        EXPECT_EQ(dir.listing(), files);
        if (!c.output.empty()) {
            EXPECT_EQ(read_file(dir.file(c.output)), expected);
            std::filesystem::remove(dir.file(c.output));
        }
        EXPECT_EQ(read_file(dir.file("SONG.VOR")), source);
    }
}

}  // namespace
}  // namespace vor2vop
