/*
 * Runs functions and programs in child processes and reports how they ended. Each child comes from
 * fork; the parent polls it in wait_with_deadline, which kills one that overruns and turns its
 * status into a child_end. A started_program can also capture output in pipes, which wait() reads
 * only after the program has ended, so that output has to fit in a pipe. The nearly full pipe and
 * the stopped terminal hold a program at a write, and the wait functions that read /proc tell when
 * it has got there.
 */
#include "child_process.hpp"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <signal.h>
#include <termios.h>
#include <time.h>

namespace vor2vop::testing {

namespace {

using clock = std::chrono::steady_clock;

// An exit leaves signal at 0, and a death by signal leaves exit_code at -1, so the two can be told
// apart.
child_end decode(int status) {
    child_end end;
    if (WIFEXITED(status)) {
        end.exited = true;
        end.exit_code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        end.signal = WTERMSIG(status);
    }
    return end;
}

void pause_briefly() {
    const timespec step{0, 1'000'000};
    ::nanosleep(&step, nullptr);
}

// In the child between fork and exec: only calls that are safe there.
[[noreturn]] void become(const program_start& start, const std::vector<char*>& argv) {
    const int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const int fds[3] = {start.stdin_fd, start.stdout_fd, start.stderr_fd};
    for (int target = 0; target < 3; ++target) {
        // Output descriptors set to capture were replaced by pipe ends before the fork, so a
        // negative one here means /dev/null.
        const int from = fds[target] >= 0 ? fds[target] : null_fd;
        // Exit code 126 means the setup failed and 127 that execv did, which keeps both apart from
        // the usual results of a program.
        if (::dup2(from, target) < 0) ::_exit(126);
    }
    if (!start.folder.empty() && ::chdir(start.folder.c_str()) != 0) ::_exit(126);
    if (start.file_size_limit) {
        const rlimit limit{*start.file_size_limit, *start.file_size_limit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
    }
    if (start.address_space_limit) {
        const rlimit limit{*start.address_space_limit, *start.address_space_limit};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(126);
    }
    // The test process's own dispositions and mask are not the program's.
    for (int number = 1; number < NSIG; ++number) ::signal(number, SIG_DFL);
    // Must follow the reset above, which would undo it. An ignored signal stays ignored across
    // execv, whereas a handler would not survive.
    for (const int number : start.ignored_signals) ::signal(number, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

}  // namespace

// Polls with WNOHANG and looks at the child before the clock, so even a deadline of 0 seconds
// notices a child that has already ended. If waitpid fails other than by EINTR, the result is a
// default child_end, neither exited nor timed out.
child_end wait_with_deadline(pid_t child, int seconds) {
    const auto deadline = clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) return decode(status);
        if (done < 0 && errno != EINTR) return {};
        if (clock::now() >= deadline) break;
        pause_briefly();
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    // The child may have ended by itself just before the kill; then its real exit code is reported
    // along with timed_out.
    child_end end = decode(status);
    end.timed_out = true;
    return end;
}

child_end run_in_child(const std::function<int()>& body, int seconds) {
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    // _exit skips the exit handlers and stream buffers copied from the test process. Only the low
    // 8 bits of the result arrive, so 256 would read as 0.
    if (child == 0) ::_exit(body());
    return wait_with_deadline(child, seconds);
}

std::string program_path() { return VOR2VOP_PROGRAM; }

std::string vopdump_path() { return VOPDUMP_PROGRAM; }

std::string vop2vor_program_path() { return VOP2VOR_PROGRAM; }

started_program::started_program(const program_start& start) {
    // Built before the fork, since a child forked from a process with threads should not allocate.
    // The pointers borrow the strings of start.args.
    std::vector<char*> argv;
    for (const std::string& arg : start.args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    program_start actual = start;
    int out_pipe[2] = {-1, -1};
    int err_pipe[2] = {-1, -1};
    if (start.stdout_fd == capture) {
        // With O_CLOEXEC the pipe's original descriptors close at execv, so the program keeps only
        // the copy made by dup2.
        if (::pipe2(out_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        actual.stdout_fd = out_pipe[1];
    }
    if (start.stderr_fd == capture) {
        if (::pipe2(err_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        actual.stderr_fd = err_pipe[1];
    }
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) become(actual, argv);
    // The parent's write ends must go, or the pipes would never report end of file. An entry of -1
    // was not captured.
    for (const int end : {out_pipe[1], err_pipe[1]}) {
        if (end >= 0) ::close(end);
    }
    out_ = out_pipe[0];
    err_ = err_pipe[0];
}

started_program::~started_program() {
    // After wait() pid_ is -1, so a child already reaped, whose number the system may have given
    // to another process, is not killed.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    for (const int end : {out_, err_}) {
        if (end >= 0) ::close(end);
    }
}

namespace {
// Everything left in a pipe whose writers are all gone.
std::string read_rest(int fd) {
    // Reading is non-blocking so that a process the program left behind, still holding the write
    // end, ends the loop with EAGAIN instead of stalling it. An uncaptured descriptor gives an
    // empty string.
    std::string text;
    if (fd < 0) return text;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            return text;
        }
    }
}
}  // namespace

program_result started_program::wait(int seconds) {
    program_result result;
    result.end = wait_with_deadline(pid_, seconds);
    pid_ = -1;
    result.out = read_rest(out_);
    result.err = read_rest(err_);
    return result;
}

program_result run_to_end(const program_start& start, int seconds) { return started_program(start).wait(seconds); }

program_result run_into_full_device(program_start start) {
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full < 0) throw std::runtime_error("no /dev/full");
    start.stdout_fd = full;
    program_result r;
    // The test's copy of the descriptor has to be closed on both paths, also when starting the
    // program throws.
    try {
        r = run_to_end(start);
    } catch (...) {
        ::close(full);
        throw;
    }
    ::close(full);
    return r;
}

narrow_pipe::narrow_pipe(std::size_t room) {
    if (::pipe2(ends_, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    // One page: the smallest a pipe can be, so a message of a few bytes that
    // finds the page full waits.
    const int size = ::fcntl(ends_[1], F_SETPIPE_SZ, 4096);
    if (size < 0) throw std::runtime_error("cannot size the pipe");
    // The kernel may round the size up, so the capacity is what it returned, not the 4096 asked
    // for.
    capacity_ = static_cast<std::size_t>(size);
    if (room > capacity_) throw std::runtime_error("more room than the pipe holds");
    // With a capacity of 4096 and room for 10, 4086 dots go in. The filler is no larger than the
    // pipe, so these writes do not block.
    const std::string filler(capacity_ - room, '.');
    std::size_t written = 0;
    while (written < filler.size()) {
        const ssize_t n = ::write(ends_[1], filler.data() + written, filler.size() - written);
        if (n <= 0) throw std::runtime_error("cannot fill the pipe");
        written += static_cast<std::size_t>(n);
    }
}

narrow_pipe::~narrow_pipe() {
    close_read_end();
    close_write_end();
}

void narrow_pipe::close_read_end() {
    if (ends_[0] >= 0) ::close(ends_[0]);
    ends_[0] = -1;
}

void narrow_pipe::close_write_end() {
    if (ends_[1] >= 0) ::close(ends_[1]);
    ends_[1] = -1;
}

// The count includes the filler, and looking takes nothing out. False means either the deadline
// passed or the query failed.
bool narrow_pipe::wait_until_holding(std::size_t bytes, int seconds) const {
    const auto deadline = clock::now() + std::chrono::seconds(seconds);
    while (clock::now() < deadline) {
        int held = 0;
        if (::ioctl(ends_[0], FIONREAD, &held) != 0) return false;
        if (static_cast<std::size_t>(held) >= bytes) return true;
        pause_briefly();
    }
    return false;
}

// Blocks until every write end is closed, the test's own included, so call close_write_end()
// first. Filler not yet taken comes at the front of the text.
std::string narrow_pipe::drain() {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(ends_[0], buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            return text;
        }
    }
}

// One read of the full capacity empties the pipe. It blocks if the pipe is empty and a write end
// is open; end of file or an error gives an empty string.
std::string narrow_pipe::take() {
    std::string text(capacity_, '\0');
    const ssize_t got = ::read(ends_[0], text.data(), text.size());
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

bool wait_until_blocked_on_pipe(pid_t pid, int seconds) {
    const std::string wchan = "/proc/" + std::to_string(pid) + "/wchan";
    const auto deadline = clock::now() + std::chrono::seconds(seconds);
    while (clock::now() < deadline) {
        std::ifstream in(wchan);
        std::string where;
        std::getline(in, where);
        // The file names the kernel function the process sleeps in. It is reopened each round to
        // get the current state, and where the kernel hides the name this runs to the deadline.
        if (where.find("pipe_write") != std::string::npos) return true;
        pause_briefly();
    }
    return false;
}

bool wait_until_blocked_writing(pid_t pid, int fd, int seconds) {
    // The system call a sleeping process is in, with its first argument.
    const std::string syscall = "/proc/" + std::to_string(pid) + "/syscall";
    const auto deadline = clock::now() + std::chrono::seconds(seconds);
    while (clock::now() < deadline) {
        std::ifstream in(syscall);
        long number = -1;
        std::string first_argument;
        // A process that is not asleep shows the word "running", which fails to parse as a number
        // and counts as not yet. The argument is in hexadecimal, so descriptor 1 appears as 0x1.
        if (in >> number >> first_argument && number == SYS_write &&
            std::strtol(first_argument.c_str(), nullptr, 16) == fd) {
            return true;
        }
        pause_briefly();
    }
    return false;
}

stopped_terminal::stopped_terminal() {
    controller_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (controller_ < 0 || ::grantpt(controller_) != 0 || ::unlockpt(controller_) != 0) {
        throw std::runtime_error("no pseudo-terminal");
    }
    terminal_ = ::open(::ptsname(controller_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal_ < 0) throw std::runtime_error("cannot open the pseudo-terminal");
    termios modes{};
    if (::tcgetattr(terminal_, &modes) != 0) throw std::runtime_error("cannot read the terminal's modes");
    ::cfmakeraw(&modes);
    if (::tcsetattr(terminal_, TCSANOW, &modes) != 0 || ::tcflow(terminal_, TCOOFF) != 0) {
        throw std::runtime_error("cannot stop the terminal's output");
    }
}

stopped_terminal::~stopped_terminal() {
    for (const int fd : {terminal_, controller_}) {
        if (fd >= 0) ::close(fd);
    }
}

void stopped_terminal::resume() {
    if (::tcflow(terminal_, TCOON) != 0) throw std::runtime_error("cannot resume the terminal's output");
}

std::string stopped_terminal::drain() {
    // Once the last descriptor of the terminal's end is closed, reading ends
    // (with EIO) after what was written.
    resume();
    ::close(terminal_);
    // Keeps the destructor from closing it twice; the terminal's end can't be used after this.
    terminal_ = -1;
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(controller_, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            return text;
        }
    }
}

}  // namespace vor2vop::testing
