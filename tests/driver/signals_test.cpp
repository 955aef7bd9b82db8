// Real signals to the real program. However a run is interrupted by SIGINT,
// SIGTERM or SIGHUP, it leaves the earlier output or the complete new one,
// never a temporary, and it ends by that same signal; a signal its parent
// left ignored stays ignored. The pauses: a terminal whose output is stopped,
// at the first progress text; and a full pipe on standard error, at the
// reader's warning about the last sample, which the source is cut short to
// give.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <signal.h>
#include <time.h>

#include "largest_song.hpp"
#include "reader/load_song.hpp"
#include "test_support.hpp"
#include "vor_builder.hpp"
#include "writer/save_song.hpp"

namespace vor2vop {
namespace {

using testing::narrow_pipe;
using testing::program_result;
using testing::program_start;
using testing::read_file;
using testing::scratch_dir;
using testing::started_program;
using testing::stopped_terminal;
using testing::write_file;

const std::vector<std::uint8_t> old_output = {'o', 'l', 'd', ' ', 'V', 'O', 'P'};
const int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};

std::string signal_name(int number) { return sigabbrev_np(number); }

// In a scratch folder holding a source and an earlier output of it.
class Signals : public ::testing::Test {
protected:
    void SetUp() override {
        source_ = tools::build_vor(tools::largest_song());
        source_.pop_back();  // the last sample runs one byte past the end
        write_file(dir_.file("SONG.VOR"), source_);
        write_file(dir_.file("SONG.VOP"), old_output);
        // The new output, as this process converts the source.
        auto s = testing::fresh_song();
        testing::recording_console console;
        ASSERT_EQ(load_song(*s, dir_.file("SONG.VOR"), console), load_ok);
        ASSERT_EQ(save_song(*s, new_output_.file("SONG.VOP"), console), save_ok);
        expected_ = read_file(new_output_.file("SONG.VOP"));
        // As the program, run in the folder, names the source.
        warning_ = console.err;
        const std::string path = dir_.file("SONG.VOR");
        if (const std::size_t at = warning_.find(path); at != std::string::npos)
            warning_.replace(at, path.size(), "SONG.VOR");
        ASSERT_NE(warning_.find("warning: sample 31"), std::string::npos) << warning_;
    }

    program_start conversion() const {
        program_start start;
        start.args = {testing::program_path(), "SONG"};
        start.folder = dir_.path().string();
        return start;
    }

    // The source and either the earlier output or the complete new one.
    void expect_old_or_new_output(const std::string& name, bool new_allowed) const {
        EXPECT_EQ(dir_.listing(), (std::vector<std::string>{"SONG.VOP", "SONG.VOR"})) << name;
        // A temporary left behind is reported once, not again by every later case.
        for (const std::string& left : dir_.listing()) {
            if (left.starts_with(".vor2vop-")) std::filesystem::remove(dir_.file(left));
        }
        const std::vector<std::uint8_t> now = read_file(dir_.file("SONG.VOP"));
        if (new_allowed && now != old_output) {
            EXPECT_TRUE(now == expected_) << name << ": an output of " << now.size() << " bytes";
        } else {
            EXPECT_EQ(now, old_output) << name;
        }
    }

    scratch_dir dir_;
    scratch_dir new_output_;
    std::vector<std::uint8_t> source_;
    std::vector<std::uint8_t> expected_;
    std::string warning_;  // the reader's one line about the last sample
};

const std::string converted_line = "Loading SONG.VOR... Saving SONG.VOP... Done!\n";

TEST_F(Signals, AtThePauseBeforeLoadingEndTheRunBySameSignal) {
    for (const int number : ending_signals) {
        const std::string name = signal_name(number);
        stopped_terminal terminal;  // the program waits at its first text
        program_start start = conversion();
        start.stdout_fd = terminal.terminal();
        started_program program(start);
        ASSERT_TRUE(testing::wait_until_blocked_writing(program.pid(), 1)) << name;
        ::kill(program.pid(), number);
        const program_result r = program.wait();
        EXPECT_FALSE(r.end.timed_out) << name;
        EXPECT_EQ(r.end.signal, number) << name << ": exit " << r.end.exit_code << ", " << r.err;
        EXPECT_EQ(r.err, "") << name;
        EXPECT_EQ(terminal.drain(), "") << name;
        expect_old_or_new_output(name, false);
    }
}

// Starts the program with a full pipe on standard error, where it holds at
// the warning of its sample pass: loaded or nearly, the output not begun.
// Returns once it holds there, or null when it never got there.
std::unique_ptr<started_program> start_held_before_saving(const program_start& start, narrow_pipe& pipe) {
    program_start held = start;
    held.stderr_fd = pipe.write_end();
    auto program = std::make_unique<started_program>(held);
    pipe.close_write_end();
    if (!testing::wait_until_blocked_on_pipe(program->pid())) return nullptr;
    return program;
}

TEST_F(Signals, AtThePauseBeforeSavingEndTheRunBySameSignal) {
    for (const int number : ending_signals) {
        const std::string name = signal_name(number);
        narrow_pipe pipe(0);
        auto program = start_held_before_saving(conversion(), pipe);
        ASSERT_TRUE(program) << name << ": the program did not hold at its warning";
        ::kill(program->pid(), number);
        const program_result r = program->wait();
        EXPECT_FALSE(r.end.timed_out) << name;
        EXPECT_EQ(r.end.signal, number) << name << ": exit " << r.end.exit_code;
        EXPECT_EQ(r.out, "") << name;
        EXPECT_EQ(pipe.drain(), std::string(pipe.capacity(), '.')) << name;
        expect_old_or_new_output(name, false);
    }
}

TEST_F(Signals, ASignalIgnoredByTheParentStaysIgnored) {
    for (const int number : ending_signals) {
        const std::string name = signal_name(number);
        stopped_terminal terminal;
        program_start start = conversion();
        start.stdout_fd = terminal.terminal();
        start.ignored_signals = {number};
        started_program program(start);
        ASSERT_TRUE(testing::wait_until_blocked_writing(program.pid(), 1)) << name;
        ::kill(program.pid(), number);
        // Resumed, the terminal lets it go on; it converts as if nothing happened.
        terminal.resume();
        const program_result r = program.wait();
        EXPECT_TRUE(r.end.exited && r.end.exit_code == 0) << name << ": signal " << r.end.signal << ", " << r.err;
        EXPECT_EQ(r.err, warning_) << name;
        EXPECT_EQ(terminal.drain(), converted_line) << name;
        EXPECT_EQ(read_file(dir_.file("SONG.VOP")), expected_) << name;
        write_file(dir_.file("SONG.VOP"), old_output);
    }
}

std::int64_t nanoseconds_since(std::chrono::steady_clock::time_point begin) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - begin).count();
}

TEST_F(Signals, AtRandomMomentsLeaveTheOldOrTheCompleteNewOutputAndNoTemporary) {
    // How long a whole run and its saving take here, to spread the signals
    // over them and a little beyond; nothing is asserted about the times.
    auto begin = std::chrono::steady_clock::now();
    ASSERT_EQ(testing::run_to_end(conversion()).end.exit_code, 0);
    const std::int64_t run_ns = nanoseconds_since(begin);
    std::int64_t save_ns = 0;
    {
        narrow_pipe pipe(0);
        auto program = start_held_before_saving(conversion(), pipe);
        ASSERT_TRUE(program) << "the program did not hold at its warning";
        begin = std::chrono::steady_clock::now();
        pipe.take();
        ASSERT_EQ(program->wait().end.exit_code, 0);
        save_ns = nanoseconds_since(begin);
    }

    std::mt19937_64 random(std::random_device{}());
    std::uniform_int_distribution<std::size_t> which(0, std::size(ending_signals) - 1);
    // One round in three: any moment of a whole run. The others: a moment
    // after the program has been let go at its warning, many of them while
    // the output is being written.
    for (int round = 0; round < 90; ++round) {
        write_file(dir_.file("SONG.VOP"), old_output);
        const bool saving_only = round % 3 != 0;
        const int number = ending_signals[which(random)];
        const std::int64_t span = saving_only ? save_ns : run_ns;
        const std::int64_t wait_ns = std::uniform_int_distribution<std::int64_t>(0, span + span / 4)(random);
        const std::string name = signal_name(number) + (saving_only ? " after saving began + " : " after ") +
                                 std::to_string(wait_ns / 1000) + " us";
        narrow_pipe pipe(0);
        std::unique_ptr<started_program> program;
        if (saving_only) {
            program = start_held_before_saving(conversion(), pipe);
            ASSERT_TRUE(program) << name << ": the program did not hold at its warning";
            pipe.take();
        } else {
            program = std::make_unique<started_program>(conversion());
        }
        const timespec pause{static_cast<time_t>(wait_ns / 1'000'000'000), static_cast<long>(wait_ns % 1'000'000'000)};
        ::nanosleep(&pause, nullptr);
        ::kill(program->pid(), number);
        const program_result r = program->wait();
        EXPECT_FALSE(r.end.timed_out) << name;
        if (r.end.exited) {
            // It finished before the signal came.
            EXPECT_EQ(r.end.exit_code, 0) << name << ": " << r.err;
            EXPECT_EQ(read_file(dir_.file("SONG.VOP")), expected_) << name;
        } else {
            EXPECT_EQ(r.end.signal, number) << name;
            // Standard error is the pipe after saving began, and empty here.
            EXPECT_TRUE(r.err.empty() || r.err == warning_) << name << ": " << r.err;
        }
        expect_old_or_new_output(name, true);
    }
}

}  // namespace
}  // namespace vor2vop
