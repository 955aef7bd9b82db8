// Real signals to the real program. However a run is interrupted by SIGINT,
// SIGTERM or SIGHUP, it leaves the earlier output or the complete new one,
// never a temporary, and it ends by that same signal; a signal its parent
// left ignored stays ignored. The pauses: a terminal whose output is stopped,
// at the first progress text; and a full pipe on standard error, at the
// reader's warning about the last sample, which the source is cut short to
// give.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <signal.h>
#include <time.h>

#include "largest_song.hpp"
#include "test_support.hpp"
#include "vop/save_song.hpp"
#include "vor/load_song.hpp"
#include "vor_builder.hpp"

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
        ASSERT_EQ(load_song(*s, *testing::fresh_workspace(), input::file(dir_.file("SONG.VOR")), console),
                  load_outcome::loaded);
        ASSERT_TRUE(testing::save_to_file(*s, new_output_.file("SONG.VOP"), console));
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

// How long a whole run and its saving take here, to spread signals over them
// and a little beyond; nothing is asserted about the times.
struct run_spans {
    std::int64_t run_ns = 0;
    std::int64_t save_ns = 0;
};

// A signal sent at a random moment of a conversion: one round in three any
// moment of a whole run; the others a moment after the program has been let
// go at its warning, many of them while the output is being written.
struct random_moment {
    int number;
    bool saving_only;
    std::int64_t wait_ns;
    std::string name() const {
        return signal_name(number) + (saving_only ? " after saving began + " : " after ") +
               std::to_string(wait_ns / 1000) + " us";
    }
};

class SignalsAtRandomMoments : public Signals {
protected:
    void SetUp() override {
        Signals::SetUp();
        auto begin = std::chrono::steady_clock::now();
        ASSERT_EQ(testing::run_to_end(conversion()).end.exit_code, 0);
        spans_.run_ns = nanoseconds_since(begin);
        narrow_pipe pipe(0);
        auto program = start_held_before_saving(conversion(), pipe);
        ASSERT_TRUE(program) << "the program did not hold at its warning";
        begin = std::chrono::steady_clock::now();
        pipe.take();
        ASSERT_EQ(program->wait().end.exit_code, 0);
        spans_.save_ns = nanoseconds_since(begin);
    }

    random_moment pick(int round, int number) {
        const bool saving_only = round % 3 != 0;
        const std::int64_t span = saving_only ? spans_.save_ns : spans_.run_ns;
        return {number, saving_only, std::uniform_int_distribution<std::int64_t>(0, span + span / 4)(random_)};
    }

    // Runs a conversion and sends the signal at its moment; how it ended.
    program_result interrupt(const random_moment& moment) {
        narrow_pipe pipe(0);
        std::unique_ptr<started_program> program;
        if (moment.saving_only) {
            program = start_held_before_saving(conversion(), pipe);
            if (!program) {
                ADD_FAILURE() << moment.name() << ": the program did not hold at its warning";
                return {};
            }
            pipe.take();
        } else {
            program = std::make_unique<started_program>(conversion());
        }
        const timespec pause{static_cast<time_t>(moment.wait_ns / 1'000'000'000),
                             static_cast<long>(moment.wait_ns % 1'000'000'000)};
        ::nanosleep(&pause, nullptr);
        ::kill(program->pid(), moment.number);
        return program->wait();
    }

    // It finished before the signal came, or ended by that signal.
    void expect_ended_by(const program_result& r, const random_moment& moment) const {
        const std::string name = moment.name();
        EXPECT_FALSE(r.end.timed_out) << name;
        if (r.end.exited) {
            EXPECT_EQ(r.end.exit_code, 0) << name << ": " << r.err;
            EXPECT_EQ(read_file(dir_.file("SONG.VOP")), expected_) << name;
        } else {
            EXPECT_EQ(r.end.signal, moment.number) << name;
            // Standard error is the pipe after saving began, and empty here.
            EXPECT_TRUE(r.err.empty() || r.err == warning_) << name << ": " << r.err;
        }
    }

    std::mt19937_64 random_{std::random_device{}()};
    run_spans spans_;
};

TEST_F(SignalsAtRandomMoments, LeaveTheOldOrTheCompleteNewOutputAndNoTemporary) {
    std::uniform_int_distribution<std::size_t> which(0, std::size(ending_signals) - 1);
    for (int round = 0; round < 90; ++round) {
        write_file(dir_.file("SONG.VOP"), old_output);
        const random_moment moment = pick(round, ending_signals[which(random_)]);
        expect_ended_by(interrupt(moment), moment);
        expect_old_or_new_output(moment.name(), true);
    }
}

// Whether the folder's file system has unnamed files (O_TMPFILE).
bool has_unnamed_files(const std::filesystem::path& folder) {
    // A build without Linux's extras names every temporary.
    if (!VOR2VOP_LINUX_EXTRAS) return false;
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

TEST_F(SignalsAtRandomMoments, AKillOrInterruptLeavesNoTemporaryBeforeTheOutputIsComplete) {
    if (!has_unnamed_files(dir_.path())) GTEST_SKIP() << "the scratch folder's file system has no unnamed files";
    // SIGKILL, which no handler sees, and SIGINT, which the program's does;
    // half the rounds with an earlier output, half without.
    int between_link_and_rename = 0;
    for (int round = 0; round < 120; ++round) {
        const bool replacing = round % 2 == 0;
        if (replacing) {
            write_file(dir_.file("SONG.VOP"), old_output);
        } else {
            std::filesystem::remove(dir_.file("SONG.VOP"));
        }
        const random_moment moment = pick(round / 2, round % 4 < 2 ? SIGKILL : SIGINT);
        const std::string name = moment.name() + (replacing ? ", replacing" : ", new output");
        const program_result r = interrupt(moment);
        EXPECT_FALSE(r.end.timed_out) << name;
        EXPECT_TRUE(r.end.exited ? r.end.exit_code == 0 : r.end.signal == moment.number) << name;
        std::vector<std::string> left = dir_.listing();
        // A kill in the moment between the two calls that name a replacing
        // output (link, rename) leaves it whole under its temporary name;
        // nothing else may be left, and never a part of a file.
        if (replacing && moment.number == SIGKILL && left.size() == 3 && left[0].starts_with(".vor2vop-")) {
            EXPECT_EQ(read_file(dir_.file(left[0])), expected_) << name;
            EXPECT_EQ(read_file(dir_.file("SONG.VOP")), old_output) << name;
            std::filesystem::remove(dir_.file(left[0]));
            left.erase(left.begin());
            ++between_link_and_rename;
        }
        if (left == std::vector<std::string>{"SONG.VOR"}) {
            EXPECT_FALSE(replacing) << name << ": the earlier output is gone";
            continue;
        }
        ASSERT_EQ(left, (std::vector<std::string>{"SONG.VOP", "SONG.VOR"})) << name;
        const std::vector<std::uint8_t> now = read_file(dir_.file("SONG.VOP"));
        EXPECT_TRUE(now == expected_ || (replacing && now == old_output)) << name << ": " << now.size() << " bytes";
    }
    RecordProperty("killed between link and rename", between_link_and_rename);
}

// The entries created, moved and removed in a folder, in order, as inotify
// reports them, with whether a file of the folder was written after each.
class folder_watch {
public:
    explicit folder_watch(const std::filesystem::path& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) {
            ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE | IN_MODIFY);
        }
    }
    ~folder_watch() {
        if (fd_ >= 0) ::close(fd_);
    }
    folder_watch(const folder_watch&) = delete;
    folder_watch& operator=(const folder_watch&) = delete;
    bool watching() const { return fd_ >= 0; }

    // Every event so far, as "CREATE NAME", "MOVED_FROM NAME", "MOVED_TO
    // NAME", "DELETE NAME" or "MODIFY" (a write to a file in the folder,
    // named or not).
    std::vector<std::string> events() const {
        std::vector<std::string> seen;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got <= 0) return seen;
            for (ssize_t at = 0; at < got;) {
                inotify_event event;
                std::memcpy(&event, buffer + at, sizeof event);
                const std::string name = event.len > 0 ? std::string(buffer + at + sizeof event) : std::string();
                if (event.mask & IN_CREATE) seen.push_back("CREATE " + name);
                if (event.mask & IN_MOVED_FROM) seen.push_back("MOVED_FROM " + name);
                if (event.mask & IN_MOVED_TO) seen.push_back("MOVED_TO " + name);
                if (event.mask & IN_DELETE) seen.push_back("DELETE " + name);
                if ((event.mask & IN_MODIFY) && (seen.empty() || seen.back() != "MODIFY")) seen.push_back("MODIFY");
                at += static_cast<ssize_t>(sizeof event + event.len);
            }
        }
    }

private:
    int fd_;
};

TEST_F(Signals, TheOutputGetsANameOnlyWhenItIsComplete) {
    if (!has_unnamed_files(dir_.path())) GTEST_SKIP() << "the scratch folder's file system has no unnamed files";
    for (const bool replacing : {false, true}) {
        const std::string name = replacing ? "replacing" : "new output";
        if (!replacing) std::filesystem::remove(dir_.file("SONG.VOP"));
        const folder_watch watch(dir_.path());
        ASSERT_TRUE(watch.watching());
        const program_result r = testing::run_to_end(conversion());
        ASSERT_TRUE(r.end.exited && r.end.exit_code == 0) << name << ": " << r.err;
        std::vector<std::string> events = watch.events();
        // Every write comes before the first name appears (the writes to the
        // unnamed file may be reported, with a name that is in no folder).
        const auto first_name =
            std::find_if(events.begin(), events.end(), [](const std::string& e) { return e != "MODIFY"; });
        events.erase(events.begin(), first_name);
        if (!replacing) {
            EXPECT_EQ(events, std::vector<std::string>{"CREATE SONG.VOP"}) << name;
        } else {
            ASSERT_EQ(events.size(), 3u) << name;
            const std::string temporary = events[0].substr(std::string("CREATE ").size());
            EXPECT_TRUE(events[0].starts_with("CREATE .vor2vop-")) << name << ": " << events[0];
            EXPECT_EQ(events[1], "MOVED_FROM " + temporary) << name;
            EXPECT_EQ(events[2], "MOVED_TO SONG.VOP") << name;
        }
        EXPECT_EQ(read_file(dir_.file("SONG.VOP")), expected_) << name;
    }
}

}  // namespace
}  // namespace vor2vop
