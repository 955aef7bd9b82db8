// vop2vor's command line, and the real program under real faults: a
// file-size limit, a standard output that fails, a source that is not a
// regular file, an output that appears while it waits at a stopped
// terminal, and signals at that pause and at random moments. Each real run is a child process with a
// deadline.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>
#include <time.h>
#endif

#include "base/system_texts.hpp"
#include "largest_song.hpp"
#include "programs/common/version_text.hpp"
#include "programs/vop2vor/run_vop2vor.hpp"
#include "test_support.hpp"
#include "vor2vop/convert.hpp"
#include "vor2vop/vop2vor.hpp"
#include "vor_builder.hpp"

namespace vor2vop {
namespace {

namespace fs = std::filesystem;
#if defined(_WIN32)
using testing::rlim_t;
#else
using testing::narrow_pipe;
#endif
using testing::program_result;
using testing::program_start;
using testing::read_file;
using testing::scratch_dir;
using testing::started_program;
using testing::write_file;
using bytes = std::vector<std::uint8_t>;

// Seven bytes, where the fixture below insists on an expected output of more than 1,000,000, so
// the earlier file and a finished or half-written conversion are easy to tell apart.
const bytes old_output = {'o', 'l', 'd', ' ', 'V', 'O', 'R'};

// The messages are dropped, so a caller that depends on the conversion having worked must look at
// the bytes it gets back.
bytes vop_of(const bytes& vor) {
    message_log ignored;
    return convert_bytes(vor, "SONG.VOR", ignored).vop;
}

// The expected output comes from the library called in this process. The tests therefore hold the
// program against the library and say nothing about whether the conversion itself is right.
bytes vor_of(const bytes& vop) {
    message_log ignored;
    return vop_to_vor_bytes(vop, "SONG.VOP", ignored).vor;
}

// The one filled cell lies in the second pattern, and the first order entry is set to 1 to refer
// to it.
bytes small_vop() {
    tools::vor_source song;
    song.patterns.assign(2, tools::empty_source_pattern());
    tools::set_source_cell(song.patterns[1], 3, 1, tools::source_cell(0x40, 1, 30, 2, 9));
    song.instruments[0].sample.assign(300, 0x44);
    song.orders[0] = 1;
    return vop_of(tools::build_vor(song));
}

// Calls run_vop2vor through the test helper with bare file names, so the texts it expects contain
// no folder and can be written out in the table.
TEST(Vop2vorCommandLine, EachFormOfTheArgumentsGivesItsTextStatusAndOutput) {
    const bytes vop = small_vop();
    const bytes vor = vor_of(vop);
    ASSERT_FALSE(vor.empty());
    scratch_dir dir;
    const fs::path previous = fs::current_path();
    // The current folder belongs to the whole process and is put back at the end of the test. The
    // checks after this line are EXPECTs, which carry on after a failure; an ASSERT among them
    // would return early and skip that step.
    fs::current_path(dir.path());
    write_file("SONG.VOP", vop);
    write_file("-f.VOP", vop);  // named like an option: only "--" before it makes it a source

    const std::string usage = system_texts::vop2vor_usage;
    const std::string help = usage + vop2vor_help_text;
    const std::string version = version_text("vop2vor");
    const std::string converted = "Loading SONG.VOP... Saving SONG.VOR... Done!\n";
    const std::string exists = "vop2vor: SONG.VOR: already exists; use --force to replace it\n";
    // Status 0 stands for help, version and finished conversions, 1 for a file that stops the run,
    // 2 for refused arguments. With replaced false, existing decides what must be found: the old
    // bytes if true, no SONG.VOR at all if false. A shortened option is reported under its full
    // name: --he= gives the message for --help.
    const struct {
        std::vector<std::string> args;
        bool existing;  // an earlier SONG.VOR
        int status;
        std::string out, err;
        bool replaced;  // SONG.VOR holds the conversion afterwards
    } cases[] = {
        {{}, false, 0, usage, "", false},
        {{"--help"}, false, 0, help, "", false},
        {{"-h", "SONG"}, false, 0, help, "", false},
        {{"--version"}, false, 0, version, "", false},
        {{"--bogus", "SONG"}, false, 2, "", "vop2vor: unknown option --bogus; see vop2vor --help\n", false},
        {{"SONG", "-x"}, false, 2, "", "vop2vor: unknown option -x; see vop2vor --help\n", false},
        {{"SONG"}, false, 0, converted, "", true},
        {{"SONG"}, true, 1, "Loading SONG.VOP... ", exists, false},
        {{"SONG.VOP", "-f"}, true, 0, converted, "", true},
        {{"--force", "SONG"}, true, 0, converted, "", true},
        // Options among the operands, shortened, clustered; the output named.
        {{"SONG", "--forc", "-q"}, true, 0, "", "", true},
        {{"SONG.VOP", "-qo", "SONG.VOR"}, false, 0, "", "", true},
        {{"--output", "SONG.VOR", "SONG", "-f"}, true, 0, converted, "", true},
        {{"-o", "SONG.VOR", "SONG"}, true, 1, "Loading SONG.VOP... ", exists, false},
        {{"SONG", "-o"}, false, 2, "", "vop2vor: --output takes a file name; see vop2vor --help\n", false},
        // A value given to an option that takes none.
        {{"--version=1"}, false, 2, "", "vop2vor: option --version takes no value; see vop2vor --help\n", false},
        {{"--force=1", "SONG"}, true, 2, "", "vop2vor: option --force takes no value; see vop2vor --help\n", false},
        {{"--he=", "SONG"}, false, 2, "", "vop2vor: option --help takes no value; see vop2vor --help\n", false},
        {{"SONG", "--bogus=1"}, false, 2, "", "vop2vor: unknown option --bogus=1; see vop2vor --help\n", false},
        {{"SONG", "other", "more"},
         false,
         0,
         converted,
         "vop2vor: warning: ignoring 2 arguments after the source (other more): one run converts one song\n",
         true},
        {{"--", "-f"}, false, 0, "Loading -f.VOP... Saving -f.VOR... Done!\n", "", false},
        {{"-"},
         false,
         2,
         "",
         "vop2vor: - is not a source: standard input cannot be converted; see vop2vor --help\n",
         false},
        {{"MISSING"},
         false,
         1,
         "Loading MISSING.VOP... ",
         "vop2vor: MISSING.VOP: cannot open: " + testing::missing_file_text() + "\n",
         false},
    };
    for (const auto& c : cases) {
        std::string name;
        for (const std::string& arg : c.args) name += " " + arg;
        SCOPED_TRACE("vop2vor" + name);
        // An earlier case may have left its own SONG.VOR, which would make a plain run without
        // --force fail with status 1 instead of converting.
        fs::remove("SONG.VOR");
        if (c.existing) write_file("SONG.VOR", old_output);
        const testing::run_result r = testing::run_program(run_vop2vor, "vop2vor", c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        if (c.replaced) {
            EXPECT_EQ(read_file("SONG.VOR"), vor);
        } else if (c.existing) {
            EXPECT_EQ(read_file("SONG.VOR"), old_output);
        } else {
            EXPECT_FALSE(fs::exists("SONG.VOR"));
        }
        // Holds for every case, refused or converted: the source must come through unchanged.
        EXPECT_EQ(read_file("SONG.VOP"), vop);
    }
    // Written by the case with "--" and "-f". Its replaced is false because that field speaks of
    // SONG.VOR only, and the loop never removes this file, so it can be checked once here.
    EXPECT_EQ(read_file("-f.VOR"), vor);
    fs::current_path(previous);
}

// The real program in a scratch folder holding the largest song's VOP file
// and an earlier VOR output of it.
class Vop2vorProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // The song is built as VOR, turned into VOP and converted back. That last result is what
        // the program must reproduce; it is not compared with the VOR built at the start.
        vop_ = vop_of(tools::build_vor(tools::largest_song()));
        expected_ = vor_of(vop_);
        // The size matters to the tests below: a limit of 5000 bytes has to fall well inside the
        // output, and a signal at a random moment needs a run with real work in it.
        ASSERT_GT(expected_.size(), 1'000'000u);
        write_file(dir_.file("SONG.VOP"), vop_);
        write_file(dir_.file("SONG.VOR"), old_output);
    }

    // Only prepares a start, so a test can still set a limit or a standard output before launching
    // it. The default arguments force replacement; passing others drops the -f as well. The names
    // are relative to the scratch folder, which keeps paths out of the messages.
    program_start run(std::vector<std::string> args = {"-f", "SONG"}) const {
        program_start start;
        start.args = {testing::vop2vor_program_path()};
        start.args.insert(start.args.end(), args.begin(), args.end());
        start.folder = dir_.path().string();
        return start;
    }

    // The source and either the earlier output or, where allowed, the complete new one.
    void expect_old_or_new(const std::string& name, bool new_allowed) const {
        // The listing is compared as a whole, so a temporary file left behind fails the check just
        // as a missing output does.
        EXPECT_EQ(dir_.listing(), (std::vector<std::string>{"SONG.VOP", "SONG.VOR"})) << name;
        for (const std::string& left : dir_.listing()) {
            // Leftovers are cleared once the check above has reported them, so that one bad round
            // does not make the later rounds in the same folder fail too.
            if (left.starts_with(".vor2vop-")) fs::remove(dir_.file(left));
        }
        const bytes now = read_file(dir_.file("SONG.VOR"));
        // The old output passes even where a new one is allowed. A test that requires the new one
        // must compare the file with expected_ itself afterwards.
        if (new_allowed && now != old_output) {
            // On failure the size is printed, which shows how far a partial output got.
            EXPECT_TRUE(now == expected_) << name << ": an output of " << now.size() << " bytes";
        } else {
            EXPECT_EQ(now, old_output) << name;
        }
        EXPECT_EQ(read_file(dir_.file("SONG.VOP")), vop_) << name;
    }

    scratch_dir dir_;
    bytes vop_, expected_;
};

const std::string loading = "Loading SONG.VOP... ";
const std::string saving = "Saving SONG.VOR... ";

TEST_F(Vop2vorProgram, AFileSizeLimitIsAWriteErrorAndTheEarlierOutputStays) {
#if defined(_WIN32)
    // The skip returns from the test, but the lines after it are still compiled on Windows, which
    // is why rlim_t is taken from the test support there.
    GTEST_SKIP() << "Windows has no file-size limit (RLIMIT_FSIZE) to start a program under";
#endif
    const rlim_t full = expected_.size();
    // No byte allowed, a cut early in the file, a cut just before the last byte, and exactly
    // enough. The limit forbids growing past it, so a file of exactly that size must still
    // succeed.
    for (const rlim_t limit : {rlim_t{0}, rlim_t{5000}, full - 1, full}) {
        const std::string name = "limit " + std::to_string(limit);
        write_file(dir_.file("SONG.VOR"), old_output);
        program_start start = run();
        start.file_size_limit = limit;
        const program_result r = testing::run_to_end(start);
        // Writing past the limit raises SIGXFSZ, which by default ends a process. The run must
        // instead exit by itself and report the failed write.
        ASSERT_TRUE(r.end.exited) << name << ": signal " << r.end.signal;
        if (limit == full) {
            EXPECT_EQ(r.end.exit_code, 0) << r.err;
            EXPECT_EQ(r.out, loading + saving + "Done!\n");
            expect_old_or_new(name, true);
            EXPECT_EQ(read_file(dir_.file("SONG.VOR")), expected_);
            continue;
        }
        EXPECT_EQ(r.end.exit_code, 1) << name;
        EXPECT_EQ(r.out, loading + saving) << name;
        EXPECT_EQ(r.err, "vop2vor: SONG.VOR: write error: File too large\n") << name;
        expect_old_or_new(name, false);
    }
}

TEST_F(Vop2vorProgram, AStandardOutputThatCannotBeWrittenFailsTheRunButNotTheConversion) {
    for (const bool full_device : {true, false}) {
        const std::string name = full_device ? "full device" : "closed pipe";
        write_file(dir_.file("SONG.VOR"), old_output);
        program_start start = run();
        program_result r;
        if (full_device) {
#if defined(_WIN32)
            continue;  // Windows has no /dev/full
#else
            r = testing::run_into_full_device(start);
#endif
        } else {
            int ends[2];
            testing::open_pipe(ends);
            // With the reading end closed before the program starts, there is no moment at which a
            // write could still find a reader, so the failure does not depend on timing.
            testing::close_descriptor(ends[0]);
            start.stdout_fd = ends[1];
            started_program program(start);
            // The parent's copy of the writing end may go only now, after the child has been
            // started with it.
            testing::close_descriptor(ends[1]);
            r = program.wait();
        }
        // The texts go out in one write at the end, once the output is in place.
        EXPECT_TRUE(r.end.exited && r.end.exit_code == 1) << name << ": " << r.err;
        EXPECT_EQ(r.err, std::string("vop2vor: standard output: write error: ") +
                             (full_device ? "No space left on device" : testing::closed_pipe_text()) + "\n")
            << name;
        expect_old_or_new(name, true);
        // Needed besides the check above, which would also accept the old output: here the
        // conversion must have been completed although the run reports failure.
        EXPECT_EQ(read_file(dir_.file("SONG.VOR")), expected_) << name;
    }
}

TEST_F(Vop2vorProgram, ASourceThatIsNotARegularFileIsRefusedAtOnce) {
    fs::create_directory(dir_.file("FOLDER.VOP"));
#if defined(_WIN32)
    const std::vector<std::string> names = {"FOLDER"};  // Windows has no FIFOs
#else
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody
    // does here. A program that simply opened its source would hang until the deadline, which the
    // message below shows as "blocked".
    ASSERT_EQ(::mkfifo(dir_.file("PIPE.VOP").c_str(), 0644), 0);
    const std::vector<std::string> names = {"PIPE", "FOLDER"};
#endif
    for (const std::string& name : names) {
        const program_result r = testing::run_to_end(run({name}));
        EXPECT_TRUE(r.end.exited && r.end.exit_code == 1) << name << (r.end.timed_out ? ": blocked" : "");
        EXPECT_EQ(r.out, "Loading " + name + ".VOP... ") << name;
        EXPECT_EQ(r.err, "vop2vor: " + name + ".VOP: not a regular file\n") << name;
        EXPECT_FALSE(fs::exists(dir_.file(name + ".VOR"))) << name;
    }
}

TEST_F(Vop2vorProgram, AnOutputThatAppearsWhileItWaitsIsNotReplaced) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no terminal whose output can be stopped, which gives this test its pause";
#else
    // The run has no --force, so the output must be absent at the start for its later appearance
    // to be what stops the program.
    fs::remove(dir_.file("SONG.VOR"));
    testing::stopped_terminal terminal;  // it waits at its first text
    program_start start = run({"SONG"});
    start.stdout_fd = terminal.terminal();
    started_program program(start);
    // The file may be created only once the program is known to be waiting. Earlier, it could be
    // there before the program starts its work, and the test would merely repeat the case of an
    // output that already exists.
    ASSERT_TRUE(testing::wait_until_blocked_writing(program.pid(), 1));
    write_file(dir_.file("SONG.VOR"), old_output);
    terminal.resume();
    const program_result r = program.wait();
    EXPECT_TRUE(r.end.exited && r.end.exit_code == 1) << r.err;
    EXPECT_EQ(r.err, "vop2vor: SONG.VOR: already exists; use --force to replace it\n");
    // The text for saving is missing: the existing output is noticed after the pause and before
    // saving is announced.
    EXPECT_EQ(terminal.drain(), loading);
    expect_old_or_new("appeared", false);
#endif
}

TEST_F(Vop2vorProgram, SignalsAtAPauseOrAtRandomMomentsLeaveTheOldOrTheNewOutput) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no POSIX signals to send a program";
#else
    const int ending[] = {SIGINT, SIGTERM, SIGHUP};
    for (const int number : ending) {
        const std::string name = sigabbrev_np(number);
        testing::stopped_terminal terminal;  // it waits at its first text
        program_start start = run();
        start.stdout_fd = terminal.terminal();
        started_program program(start);
        ASSERT_TRUE(testing::wait_until_blocked_writing(program.pid(), 1)) << name;
        ::kill(program.pid(), number);
        const program_result r = program.wait();
        // The program must be ended by the signal itself; catching it and exiting with some status
        // would fail here.
        EXPECT_EQ(r.end.signal, number) << name << ": exit " << r.end.exit_code << ", " << r.err;
        // The pause comes before the output is put in place, so only the old one is acceptable.
        // That is also why this loop need not write it anew each time.
        expect_old_or_new(name, false);
    }

    // How long a whole run takes here, to spread the signals over it; nothing
    // is asserted about the time.
    const auto begin = std::chrono::steady_clock::now();
    // This run replaces SONG.VOR, so each round below has to put the old output back first.
    ASSERT_EQ(testing::run_to_end(run()).end.exit_code, 0);
    const auto run_ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - begin).count();
    // Seeded differently on each run, so a failure is traced by the signal and the delay in the
    // round's name, not by repeating a sequence.
    std::mt19937_64 random(std::random_device{}());
    for (int round = 0; round < 30; ++round) {
        write_file(dir_.file("SONG.VOR"), old_output);
        const int number = ending[round % 3];
        // The range goes a quarter beyond the measured time: for a run of 40 ms the delays lie
        // between 0 and 50 ms, so signals can fall before, during and after the work.
        const auto wait_ns = std::uniform_int_distribution<std::int64_t>(0, run_ns + run_ns / 4)(random);
        const std::string name = std::string(sigabbrev_np(number)) + " after " + std::to_string(wait_ns / 1000) + " us";
        started_program program(run());
        // The nanosecond part must stay below one second, so 1,250,000,000 ns is split into 1 s
        // and 250,000,000 ns.
        const timespec pause{static_cast<time_t>(wait_ns / 1'000'000'000), static_cast<long>(wait_ns % 1'000'000'000)};
        ::nanosleep(&pause, nullptr);
        ::kill(program.pid(), number);
        const program_result r = program.wait();
        EXPECT_FALSE(r.end.timed_out) << name;
        // A signal that comes too late leaves a normal exit, which must then be a success;
        // otherwise the signal sent must be what ended the program. An exit with an error status
        // is accepted in neither case.
        if (r.end.exited) {
            EXPECT_EQ(r.end.exit_code, 0) << name << ": " << r.err;
        } else {
            EXPECT_EQ(r.end.signal, number) << name;
        }
        // Either output is acceptable, since the moment of the signal is unknown, but it must be
        // complete and without leftovers beside it.
        expect_old_or_new(name, true);
    }
#endif
}

}  // namespace
}  // namespace vor2vop
