// Child processes for tests, each with a deadline: a child that has not
// ended when its deadline passes is killed, so a regression that blocks fails
// its test in seconds instead of hanging the suite.
#pragma once

#if defined(_WIN32)
#include <sys/types.h>
#else
#include <sys/resource.h>
#include <sys/types.h>
#endif

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vor2vop::testing {

#if defined(_WIN32)
// Windows has no resource limits; the fields stay empty there, and the
// tests that set them are POSIX-only. Its side (child_process_windows.cpp)
// starts programs with CreateProcessW and captures through pipes; forking,
// waiting by pid, narrow pipes and terminals are POSIX-only too.
using rlim_t = std::uint64_t;
#endif

inline constexpr int child_deadline_seconds = 10;

// How a child ended.
struct child_end {
    bool timed_out = false;  // killed at its deadline
    bool exited = false;
    int exit_code = -1;
    int signal = 0;  // the signal that ended it, when it did not exit
};

// Waits for child until the deadline, then kills it with SIGKILL.
child_end wait_with_deadline(pid_t child, int seconds = child_deadline_seconds);

// Runs body in a forked child and returns how the child ended; body's result
// is its exit code.
child_end run_in_child(const std::function<int()>& body, int seconds = child_deadline_seconds);

// The real programs, built beside the tests.
std::string program_path();
std::string vopdump_path();
std::string vop2vor_program_path();

// A descriptor of program_start that becomes a pipe, read by the test once
// the program has ended (for the few lines a program prints).
inline constexpr int capture = -2;

// A program started with exec. Descriptors set to -1 are /dev/null.
struct program_start {
    std::vector<std::string> args;  // args[0] is the file to run
    std::string folder;             // working folder; empty for the test's own
    int stdin_fd = -1;
    int stdout_fd = capture;
    int stderr_fd = capture;
    std::optional<rlim_t> file_size_limit;      // RLIMIT_FSIZE
    std::optional<rlim_t> address_space_limit;  // RLIMIT_AS
    std::vector<int> ignored_signals;           // ignored when it starts, as nohup does
};

// How a program ended and what it printed on the captured descriptors.
struct program_result {
    child_end end;
    std::string out, err;
};

// A started program; killed and reaped when the object goes, if still running.
class started_program {
public:
    explicit started_program(const program_start& start);
    ~started_program();
    started_program(const started_program&) = delete;
    started_program& operator=(const started_program&) = delete;

    pid_t pid() const { return pid_; }
    program_result wait(int seconds = child_deadline_seconds);

private:
    pid_t pid_ = -1;
#if defined(_WIN32)
    void* process_ = nullptr;  // the process's handle
#endif
    int out_ = -1;  // read ends of the captured descriptors
    int err_ = -1;
};

program_result run_to_end(const program_start& start, int seconds = child_deadline_seconds);

// Runs start to its end with standard output on /dev/full, where every
// write fails with ENOSPC.
program_result run_into_full_device(program_start start);

// A pipe for a program's standard output that holds one page and is filled
// so that only `room` more bytes fit: the program's next write that needs
// more blocks until the test reads, which gives the test a pause in the
// program at a known message. Both ends are closed when the object goes.
class narrow_pipe {
public:
    explicit narrow_pipe(std::size_t room);
    ~narrow_pipe();
    narrow_pipe(const narrow_pipe&) = delete;
    narrow_pipe& operator=(const narrow_pipe&) = delete;

    int read_end() const { return ends_[0]; }
    int write_end() const { return ends_[1]; }
    void close_read_end();
    void close_write_end();
    // Bytes the pipe holds when it is full.
    std::size_t capacity() const { return capacity_; }
    // Waits until the pipe holds `bytes`, at most until the deadline.
    bool wait_until_holding(std::size_t bytes, int seconds = child_deadline_seconds) const;
    // Everything the pipe holds and still gets until every write end is closed.
    std::string drain();
    // What the pipe holds now, which makes room for the program's next message.
    std::string take();

private:
    int ends_[2] = {-1, -1};
    std::size_t capacity_ = 0;
};

// True once the process is asleep in a write to a pipe, as far as the
// system says; waits at most `seconds`.
bool wait_until_blocked_on_pipe(pid_t pid, int seconds = child_deadline_seconds);

// True once the process is asleep in a write to its descriptor fd; waits at
// most `seconds`.
bool wait_until_blocked_writing(pid_t pid, int fd, int seconds = child_deadline_seconds);

// A pseudo-terminal for a program's standard output whose output is stopped,
// as Ctrl-S stops it: the program's first write to it waits until the test
// resumes the output, which gives a pause at the program's first text. Raw,
// so that what arrives is what was written.
class stopped_terminal {
public:
    stopped_terminal();
    ~stopped_terminal();
    stopped_terminal(const stopped_terminal&) = delete;
    stopped_terminal& operator=(const stopped_terminal&) = delete;

    int terminal() const { return terminal_; }  // the program's end
    void resume();
    // Everything written to the terminal, once every program writing to it
    // has ended.
    std::string drain();

private:
    int controller_ = -1;
    int terminal_ = -1;
};

}  // namespace vor2vop::testing
