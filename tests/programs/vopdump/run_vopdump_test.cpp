/*
 * Checks vopdump's exit status, standard output and standard error over one small song that is
 * stored both as a source and as its conversion. A test alters or adds files in a scratch folder,
 * hands the arguments to run() and compares the texts, in many places to the last byte, so a
 * reworded message in the program fails here too. Status 0 stands for success, warnings included,
 * 1 for a file with problems, a missing pattern or a comparison that finds a difference, and 2 for
 * a command line mistake or a file that cannot be read. Files have to be rewritten before run() is
 * called, because it works from what is on disk and not from the fixture's copy in memory.
 */
#include "programs/vopdump/run_vopdump.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "base/system_texts.hpp"
#include "test_support.hpp"
#include "vop_fixtures.hpp"

namespace vor2vop {
namespace {

using ::testing::HasSubstr;
using testing::read_file;
using testing::run_result;
using testing::scratch_dir;
using ::testing::StartsWith;
using testing::write_file;

// The arguments leave out the program's own name: run({}) is vopdump called with nothing, which
// prints the usage.
run_result run(std::vector<std::string> args) { return testing::run_vopdump_as_program(std::move(args)); }

class Vopdump : public ::testing::Test {
protected:
    // Both files come from the same bytes, so --compare finds no difference until a test changes
    // one of them.
    Vopdump() {
        vor_ = tools::build_vor(testing::small_source());
        write_file(vor_path(), vor_);
        write_file(vop_path(), testing::convert(vor_).vop);
    }
    std::string vor_path() const { return dir_.file("SMALL.VOR"); }
    std::string vop_path() const { return dir_.file("SMALL.VOP"); }

    // The path functions read this member, and the constructor's body calls them; as a member it
    // is ready before that body runs.
    scratch_dir dir_;
    // The bytes of SMALL.VOR as first written. Tests change one here and must write the file again
    // for the change to reach vopdump.
    std::vector<std::uint8_t> vor_;
};

TEST_F(Vopdump, SummarisesAWellFormedFile) {
    const run_result r = run({vop_path()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // The numbers hang together, so a change to small_source() moves several of them. A paragraph
    // is 16 bytes: slot 1 starts at 36 * 16 = 576 and its 100 bytes end at 676; the next paragraph
    // boundary is 688 = 43 * 16, where slot 3 starts, and its 37 bytes end at 725, the file's
    // size. The 4 orders count the closing "--" entry.
    EXPECT_EQ(r.out, vop_path() +
                         ": well formed, 725 bytes\n"
                         "song name     Small\n"
                         "tracker name  TESTS\n"
                         "tempo         96\n"
                         "patterns      2\n"
                         "instruments   3\n"
                         "orders        4\n"
                         "order list     0  1  0 --\n"
                         "\n"
                         "slot  name          length  loop start  loop end  volume  speed  paragraph\n"
                         "   1  lead             100          10        90      50   8363         36\n"
                         "   2  (no sample)\n"
                         "   3  hit               37  no loop                   64   8363         43\n");
}

// Two separate faults in one file show that checking goes on past the first one and reports in
// order of offset. Standard output has to stay empty, so that a damaged file yields no
// half-believable summary.
TEST_F(Vopdump, ReportsEveryProblemWithItsOffsetAndNoSummary) {
    std::vector<std::uint8_t> f = read_file(vop_path());
    f[42] = 0;
    f[59] = 1;
    write_file(vop_path(), f);
    const run_result r = run({vop_path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "vopdump: " + vop_path() + ": offset 42: header byte 42 is 0; it must be 64\nvopdump: " +
                         vop_path() + ": offset 59: the header at byte 59 is 1; it must be zero\n");
}

// One line, before anything else, for a file that is not a VOP file at all.
TEST_F(Vopdump, SaysOnceThatAFileIsNotAVopFile) {
    write_file(dir_.file("EMPTY.VOP"), {});
    // As long as the well-formed SMALL.VOP, so the refusal must come from the content and not from
    // the length.
    std::vector<std::uint8_t> noise(725);
    // The standard fixes the sequence of mt19937 for a given seed, so the noise is the same bytes
    // on every platform and run.
    std::mt19937 random(7);
    for (auto& b : noise) b = static_cast<std::uint8_t>(random());
    write_file(dir_.file("NOISE.VOP"), noise);
    // Shared by the cases with a full header's worth of bytes. The hint about a VOR song is added
    // per case, since noise must not get it; the empty file ends before there is a header to judge
    // and has its own text.
    const std::string foreign =
        ": offset 0: not a VOP file: its header has neither the signature \"BOLK\" nor the fixed values of a VOP "
        "header";
    // In the --compare case the two names are swapped: the VOR file stands where the VOP file
    // belongs, and it is the one file complained about.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{vor_path()}, "vopdump: " + vor_path() + foreign + "; it looks like a VOR song\n"},
        {{"--compare", vop_path(), vor_path()}, "vopdump: " + vor_path() + foreign + "; it looks like a VOR song\n"},
        {{"--patterns", dir_.file("NOISE.VOP")}, "vopdump: " + dir_.file("NOISE.VOP") + foreign + "\n"},
        {{dir_.file("EMPTY.VOP")},
         "vopdump: " + dir_.file("EMPTY.VOP") +
             ": offset 0: not a VOP file: the file ends at byte 0, inside the 64-byte header\n"},
    };
    for (const auto& c : cases) {
        const run_result r = run(c.args);
        // The last argument is the file at fault in each of these cases, so it labels a failure.
        EXPECT_EQ(r.status, 1) << c.args.back();
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

TEST_F(Vopdump, ShowsOnePatternOrAll) {
    const run_result one = run({"--pattern", "1", vop_path()});
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.err, "");
    // Compares the first line alone; the rows below it are left open here.
    EXPECT_EQ(one.out.substr(0, one.out.find('\n')), "pattern 1: 70 bytes packed");

    const run_result all = run({"--patterns", vop_path()});
    EXPECT_EQ(all.status, 0);
    EXPECT_THAT(all.out, StartsWith("pattern 0: 82 bytes packed\n"));
    // The two line breaks before the heading pin the blank line between one pattern and the next.
    EXPECT_THAT(all.out, HasSubstr("\n\npattern 1: 70 bytes packed\n"));

    // 2 is a number the option accepts (0 to 63), but this file holds two patterns, 0 and 1. It is
    // therefore a problem of the file, status 1 and no usage text, and not a command line mistake
    // with status 2.
    const run_result missing = run({"--pattern", "2", vop_path()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "vopdump: " + vop_path() + ": there is no pattern 2; the file holds patterns 0 to 1\n");
}

TEST_F(Vopdump, ComparesTheSourceWithItsConversion) {
    const run_result same = run({"--compare", vor_path(), vop_path()});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.err, "");
    EXPECT_EQ(same.out, vor_path() + " and " + vop_path() + " hold the same song\n");

    // SMALL.VOP keeps the 96 it was converted with, so the source is now ahead of it by this one
    // byte. The single difference also pins the singular "1 place".
    vor_[32] = 97;  // the tempo changes after the conversion
    write_file(vor_path(), vor_);
    const run_result changed = run({"--compare", vor_path(), vop_path()});
    EXPECT_EQ(changed.status, 1);
    EXPECT_EQ(changed.out, vor_path() + " and " + vop_path() +
                               " differ in 1 place:\n"
                               "  tempo: 97 in the source, 96 in the output\n");
}

TEST_F(Vopdump, CompareNamesNotesAsThePatternViewDoes) {
    tools::vor_source source = testing::small_source();
    // The three cells differ from the converted song in the note alone: any other changed field
    // would add to the "3 places" below. In 0x47 the high digit is the octave and the low one the
    // semitone from C, so it reads G-4. 0x4C has 12 as its low digit, past the last semitone 11,
    // and is shown as the raw value x4C. A cell without a note shows as "...".
    tools::set_source_cell(source.patterns[0], 0, 0, tools::source_cell(0x47, 1, tools::source_no_volume, 0, 0));
    tools::set_source_cell(source.patterns[0], 63, 2, tools::source_cell(tools::source_no_note, 3, 64, 4, 0x0F));
    tools::set_source_cell(source.patterns[1], 10, 0, tools::source_cell(0x4C, 3, 20, 0, 0));
    write_file(vor_path(), tools::build_vor(source));
    const run_result r = run({"--compare", vor_path(), vop_path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, vor_path() + " and " + vop_path() +
                         " differ in 3 places:\n"
                         "  pattern 0, row 0, channel 0: note G-4 in the source, C-4 in the output\n"
                         "  pattern 0, row 63, channel 2: note ... in the source, D-3 in the output\n"
                         "  pattern 1, row 10, channel 0: note x4C in the source, G-3 in the output\n");
}

// Each half leaves one file at fault, so the message shows which of the two was checked. Both end
// with status 1 and print no comparison.
TEST_F(Vopdump, CompareChecksTheOutputAndReadsTheSourceAsTheConverterDoes) {
    std::vector<std::uint8_t> f = read_file(vop_path());
    // The intact file is 725 bytes, offsets 0 to 724, so the added byte sits at offset 725.
    f.push_back(0);
    write_file(vop_path(), f);
    const run_result damaged = run({"--compare", vor_path(), vop_path()});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_EQ(damaged.out, "");
    EXPECT_EQ(damaged.err,
              "vopdump: " + vop_path() + ": offset 725: 1 byte follows the last block, which ends at byte 724\n");

    // Puts the sound conversion back first; otherwise the extra byte would still be there to be
    // reported beside the damaged source.
    write_file(vop_path(), testing::convert(vor_).vop);
    vor_[29] = 3;
    write_file(vor_path(), vor_);
    const run_result not_vor = run({"--compare", vor_path(), vop_path()});
    EXPECT_EQ(not_vor.status, 1);
    EXPECT_EQ(not_vor.out, "");
    EXPECT_THAT(not_vor.err, StartsWith("vopdump: " + vor_path() + ": not a VOR song"));
}

TEST_F(Vopdump, WarningsLeaveTheFileWellFormed) {
    std::vector<std::uint8_t> f = read_file(vop_path());
    // 96 + 32 + 10 is 138, the offset the warning has to name.
    f[96 + 32 + 10] = 99;  // order entry 2: a value the VOR reader never stores
    write_file(vop_path(), f);
    const run_result r = run({vop_path()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "vopdump: " + vop_path() +
                         ": offset 138: warning: order entry 2 is 99, which a VOR song reads as no entry\n");
    // The list shows the value as stored, 99, and not the "--" that a reader of VOR songs would
    // make of it.
    EXPECT_THAT(r.out, HasSubstr("order list     0  1 99 --\n"));
}

TEST_F(Vopdump, ParsesItsOptionsAsGetoptLongDoes) {
    // These runs supply the expected output for the table below. They are asserted because two
    // runs failing alike would otherwise compare as equal.
    const run_result pattern = run({"--pattern", "1", vop_path()});
    ASSERT_EQ(pattern.status, 0) << pattern.err;
    const run_result all = run({"--patterns", vop_path()});
    ASSERT_EQ(all.status, 0) << all.err;
    const run_result summary = run({vop_path()});
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"--pattern=1", vop_path()}, pattern.out}, {{vop_path(), "--pattern", "1"}, pattern.out},
        {{vop_path(), "--pattern=1"}, pattern.out}, {{"--patterns", vop_path()}, all.out},
        {{vop_path(), "--patterns"}, all.out},      {{"--", vop_path()}, summary.out},
    };
    for (const auto& c : cases) {
        const run_result r = run(c.args);
        // Every row of the table has at least two arguments, which the two subscripts rely on; a
        // shorter row would read past the end.
        EXPECT_EQ(r.status, 0) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(r.out, c.out) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(r.err, "");
    }
    // An unambiguous abbreviation stands for the option.
    const run_result compare = run({"--comp", vor_path(), vop_path()});
    EXPECT_EQ(compare.status, 0);
    EXPECT_EQ(compare.out, vor_path() + " and " + vop_path() + " hold the same song\n");
    // After "--" a name beginning with '-' is a file.
    const run_result dashed = run({"--", "-x.VOP"});
    // An unknown option gives status 2 as well, so the status alone proves little; the "cannot
    // open" text shows that the name was taken as a file.
    EXPECT_EQ(dashed.status, 2);
    EXPECT_EQ(dashed.err, "vopdump: -x.VOP: cannot open: " + testing::missing_file_text() + "\n");
}

TEST_F(Vopdump, ReportsEachOfSeveralFilesUnderItsNameWithTheWorstStatus) {
    write_file(dir_.file("COPY.VOP"), read_file(vop_path()));
    std::vector<std::uint8_t> damaged = read_file(vop_path());
    damaged[42] = 0;
    write_file(dir_.file("DAMAGED.VOP"), damaged);
    // Taken from runs with one file, which print no "==>" heading. The output for several files
    // must be these same texts with headings and a blank line between them.
    const std::string first = run({"--pattern", "0", vop_path()}).out;
    const std::string copy = run({"--pattern", "0", dir_.file("COPY.VOP")}).out;
    const std::string heading = "==> " + vop_path() + " <==\n";
    const std::string copy_heading = "==> " + dir_.file("COPY.VOP") + " <==\n";

    const run_result both = run({"--pattern", "0", vop_path(), dir_.file("COPY.VOP")});
    EXPECT_EQ(both.status, 0);
    EXPECT_EQ(both.out, heading + first + "\n" + copy_heading + copy);

    // A file with problems shows nothing under its name; the status is the worst.
    const run_result problems = run({vop_path(), dir_.file("DAMAGED.VOP"), dir_.file("COPY.VOP")});
    // The damaged file stands in the middle: the good one after it is still shown, and its success
    // does not bring the status back to 0.
    EXPECT_EQ(problems.status, 1);
    EXPECT_EQ(problems.out, heading + run({vop_path()}).out + "\n" + copy_heading + run({dir_.file("COPY.VOP")}).out);
    EXPECT_EQ(problems.err,
              "vopdump: " + dir_.file("DAMAGED.VOP") + ": offset 42: header byte 42 is 0; it must be 64\n");

    // The files are ordered from worst to best, 2, 1, 0, so a status taken from the last file, or
    // from the last failure, would not pass. Only the start of the errors is compared, as the
    // damaged file's own report follows.
    const run_result trouble = run({dir_.file("NONE.VOP"), dir_.file("DAMAGED.VOP"), vop_path()});
    EXPECT_EQ(trouble.status, 2);
    EXPECT_THAT(trouble.err, StartsWith("vopdump: " + dir_.file("NONE.VOP") + ": cannot open: "));
}

TEST_F(Vopdump, CommandLineMistakesAndHelp) {
    const run_result bare = run({});
    EXPECT_EQ(bare.status, 2);
    EXPECT_EQ(bare.out, "");
    // With no arguments the usage is an error and goes to standard error; asked for with --help it
    // goes to standard output with status 0.
    EXPECT_EQ(bare.err, system_texts::vopdump_usage);

    const run_result help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.substr(0, std::string(system_texts::vopdump_usage).size()), system_texts::vopdump_usage);
    EXPECT_THAT(help.out, HasSubstr("--compare SONG.VOR SONG.VOP"));
    // Help wins over a readable file named before it, and --he is enough, as no other option
    // begins that way.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-h"}, {vop_path(), "--help"}, {"--he"}}) {
        const run_result r = run(args);
        EXPECT_EQ(r.status, 0) << args.back();
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, help.out);
    }

    const run_result version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_THAT(version.out, StartsWith(std::string("vopdump ") + VOR2VOP_PROJECT_VERSION + "\nCopyright (C) "));

    // The named files are not created by the test, and the expected texts do not mention them: a
    // mistake in the options has to be found before a file is opened. "--pattern" followed by "1"
    // lacks a file because the 1 is taken as the pattern number, and "-xy" is reported by its
    // first letter. --compare is tried with one name and with three, since it needs exactly two.
    const std::vector<std::pair<std::vector<std::string>, std::string>> mistakes = {
        {{"--frobnicate", "X.VOP"}, "unknown option --frobnicate"},
        {{"--frobnicate=3", "X.VOP"}, "unknown option --frobnicate"},
        {{"-x", "X.VOP"}, "unknown option -x"},
        {{"--pat", "1", "X.VOP"}, "ambiguous option --pat (--pattern or --patterns)"},
        {{"--help=1"}, "option --help takes no value"},
        {{"--version=1"}, "option --version takes no value"},
        {{"--patt=1", "X.VOP"}, "ambiguous option --patt (--pattern or --patterns)"},
        {{"--patterns", "-xy", "X.VOP"}, "unknown option -x"},
        {{"-q", "X.VOP"}, "unknown option -q"},
        {{"--output=X", "X.VOP"}, "unknown option --output"},
        {{"--pattern", "x", "X.VOP"}, "--pattern takes a pattern number 0 to 63, not x"},
        {{"--pattern=a\nb", "X.VOP"}, "--pattern takes a pattern number 0 to 63, not 'a'$'\\n''b'"},
        {{"X.VOP", "--pattern"}, "--pattern takes a pattern number 0 to 63"},
        {{"--pattern", "1"}, "no file given"},
        {{"--patterns", "--compare", "A.VOR", "B.VOP"}, "--patterns and --compare cannot be given together"},
        {{"--compare", "A.VOR"}, "--compare takes a VOR file and a VOP file"},
        {{"--compare", "A.VOR", "B.VOP", "C.VOP"}, "--compare takes a VOR file and a VOP file"},
    };
    for (const auto& [args, what] : mistakes) {
#if defined(_WIN32)
        // mingw-w64's getopt_long takes a value given to a flag for a
        // missing value, and its error leaves nothing that tells them apart.
        if (args.front() == "--help=1") continue;
#endif
        const run_result r = run(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(r.out, "");
        // The whole of standard error is compared: one line for the mistake, then the usage, with
        // nothing before or after.
        EXPECT_EQ(r.err, "vopdump: " + what + "\n" + system_texts::vopdump_usage);
    }

    const run_result absent = run({dir_.file("NONE.VOP")});
    EXPECT_EQ(absent.status, 2);
    // A file that cannot be opened shares status 2 with the mistakes above but prints no usage,
    // since the command line itself was right.
    EXPECT_EQ(absent.err,
              "vopdump: " + dir_.file("NONE.VOP") + ": cannot open: " + testing::missing_file_text() + "\n");
    const run_result folder = run({dir_.path().string()});
    EXPECT_EQ(folder.status, 2);
#if defined(_WIN32)
    // The C library refuses to open a folder there.
    EXPECT_EQ(folder.err.rfind("vopdump: " + dir_.path().string() + ": cannot open: ", 0), 0u) << folder.err;
#else
    // On POSIX systems a folder can be opened for reading and the failure comes with the first
    // read, hence "read error" here and not "cannot open".
    EXPECT_EQ(folder.err, "vopdump: " + dir_.path().string() + ": read error: Is a directory\n");
#endif
    // The VOP file is sound here, so the status and the message come from the missing source
    // alone.
    const run_result no_source = run({"--compare", dir_.file("NONE.VOR"), vop_path()});
    EXPECT_EQ(no_source.status, 2);
    EXPECT_EQ(no_source.err,
              "vopdump: " + dir_.file("NONE.VOR") + ": cannot open: " + testing::missing_file_text() + "\n");
}

}  // namespace
}  // namespace vor2vop
