// The real vopdump in a child process: its exit statuses as cmp and diff give
// theirs, a standard output closed early, which ends it quietly, and a FIFO
// or a pipe read as a file is (vopdump <(cat SONG.VOP)).
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "largest_song.hpp"
#include "programs/vopdump/run_vopdump.hpp"
#include "test_support.hpp"
#include "vop_fixtures.hpp"

namespace vor2vop {
namespace {

using testing::program_result;
using testing::program_start;
using testing::read_file;
using testing::scratch_dir;
using testing::write_file;

#if defined(_WIN32)
// Where a write to a closed pipe fails instead of raising SIGPIPE, vopdump
// ends quietly with its status for trouble.
constexpr int closed_pipe_status = exit_code(exit_status::trouble);
#else
constexpr int closed_pipe_status = -1;  // ended by SIGPIPE
#endif

TEST(VopdumpProgram, EachOutcomeHasItsStatusAndAClosedPipeEndsItQuietly) {
    scratch_dir dir;
    const std::vector<std::uint8_t> vor = tools::build_vor(tools::largest_song());
    write_file(dir.file("BIG.VOR"), vor);
    write_file(dir.file("BIG.VOP"), testing::convert(vor).vop);
    std::vector<std::uint8_t> damaged = read_file(dir.file("BIG.VOP"));
    damaged[42] = 0;
    write_file(dir.file("DAMAGED.VOP"), damaged);
    std::vector<std::uint8_t> other = vor;
    other[32] ^= 1;  // another tempo
    write_file(dir.file("OTHER.VOR"), other);

    enum class sink { captured, full_device, closed_pipe, one_line_read };
    const struct {
        std::vector<std::string> args;
        sink out;
        int status;      // -1: ended by SIGPIPE
        bool diagnosed;  // something on standard error
    } cases[] = {
        {{"BIG.VOP"}, sink::captured, exit_code(exit_status::success), false},
        {{"--compare", "BIG.VOR", "BIG.VOP"}, sink::captured, exit_code(exit_status::success), false},
        {{"--help"}, sink::captured, exit_code(exit_status::success), false},
        {{"BIG.VOP", "DAMAGED.VOP"}, sink::captured, exit_code(exit_status::failure), true},
        {{"--compare", "OTHER.VOR", "BIG.VOP"}, sink::captured, exit_code(exit_status::failure), false},
        {{"NONE.VOP", "DAMAGED.VOP"}, sink::captured, exit_code(exit_status::trouble), true},
        {{}, sink::captured, exit_code(exit_status::trouble), true},
        {{"--frobnicate", "BIG.VOP"}, sink::captured, exit_code(exit_status::trouble), true},
#if !defined(_WIN32)  // Windows has no /dev/full
        {{"--patterns", "BIG.VOP"}, sink::full_device, exit_code(exit_status::trouble), true},
#endif
        // As "vopdump --patterns BIG.VOP | true" and "| head -1".
        {{"--patterns", "BIG.VOP"}, sink::closed_pipe, closed_pipe_status, false},
        {{"--patterns", "BIG.VOP"}, sink::one_line_read, closed_pipe_status, false},
    };
    for (const auto& c : cases) {
        std::string name = "vopdump";
        for (const std::string& arg : c.args) name += " " + arg;
        SCOPED_TRACE(name);
        program_start start;
        start.args = {testing::vopdump_path()};
        start.args.insert(start.args.end(), c.args.begin(), c.args.end());
        start.folder = dir.path().string();
        program_result r;
        if (c.out == sink::full_device) {
#if !defined(_WIN32)
            r = testing::run_into_full_device(start);
            EXPECT_EQ(r.err, "vopdump: standard output: write error: No space left on device\n");
#endif
        } else if (c.out != sink::captured) {
            int ends[2];
            testing::open_pipe(ends);
            if (c.out == sink::closed_pipe) testing::close_descriptor(ends[0]);
            start.stdout_fd = ends[1];
            testing::started_program program(start);
            testing::close_descriptor(ends[1]);
            if (c.out == sink::one_line_read) {
                // Far more than a pipe holds follows the first line.
                std::string line;
                char byte = 0;
                while (line.find('\n') == std::string::npos && testing::read_some(ends[0], &byte, 1) == 1) line += byte;
                EXPECT_EQ(line, "pattern 0: " + line.substr(11));
                testing::close_descriptor(ends[0]);
            }
            r = program.wait();
        } else {
            r = testing::run_to_end(start);
        }
        ASSERT_FALSE(r.end.timed_out);
        if (c.status < 0) {
#if !defined(_WIN32)
            EXPECT_EQ(r.end.signal, SIGPIPE) << "exit " << r.end.exit_code;
#endif
        } else {
            EXPECT_TRUE(r.end.exited) << "signal " << r.end.signal;
            EXPECT_EQ(r.end.exit_code, c.status);
        }
        EXPECT_EQ(!r.err.empty(), c.diagnosed) << r.err;
    }
}

#if defined(_WIN32)
// A named pipe is what Windows has of a FIFO: its name is what vopdump opens,
// and the test writes into it once vopdump has connected.
TEST(VopdumpProgram, ReadsANamedPipeToItsEndAsItReadsTheFile) {
    scratch_dir dir;
    const std::vector<std::uint8_t> vop = testing::convert(tools::build_vor(tools::largest_song())).vop;
    ASSERT_GT(vop.size(), 65536u * 4);  // far more than a pipe holds at once
    write_file(dir.file("BIG.VOP"), vop);
    program_start start;
    start.folder = dir.path().string();
    start.args = {testing::vopdump_path(), "BIG.VOP"};
    const program_result from_file = testing::run_to_end(start);
    ASSERT_EQ(from_file.end.exit_code, 0) << from_file.err;

    const std::string name = "\\\\.\\pipe\\vopdump-test-" + std::to_string(::GetCurrentProcessId());
    const HANDLE pipe =
        ::CreateNamedPipeA(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    start.args = {testing::vopdump_path(), name};
    testing::started_program program(start);
    ASSERT_TRUE(::ConnectNamedPipe(pipe, nullptr) || ::GetLastError() == ERROR_PIPE_CONNECTED);
    std::size_t written = 0;
    while (written < vop.size()) {
        DWORD wrote = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(vop.size() - written, 65536));
        ASSERT_TRUE(::WriteFile(pipe, vop.data() + written, want, &wrote, nullptr));
        written += wrote;
    }
    // Until vopdump has it all (a disconnection would drop what it has not
    // read yet); then the closing ends the pipe.
    ::FlushFileBuffers(pipe);
    ::CloseHandle(pipe);
    const program_result r = program.wait();
    ASSERT_TRUE(r.end.exited);
    EXPECT_EQ(r.end.exit_code, 0) << r.err;
    // The summary of the file, under the name given.
    EXPECT_EQ(r.out, name + from_file.out.substr(std::string("BIG.VOP").size()));
    EXPECT_EQ(r.err, "");
}
#else
TEST(VopdumpProgram, ReadsAFifoOrAPipeToItsEndAsItReadsTheFile) {
    scratch_dir dir;
    const std::vector<std::uint8_t> vop = testing::convert(tools::build_vor(tools::largest_song())).vop;
    ASSERT_GT(vop.size(), 65536u * 4);  // far more than a pipe holds at once
    write_file(dir.file("BIG.VOP"), vop);
    ASSERT_EQ(::mkfifo(dir.file("FIFO.VOP").c_str(), 0600), 0);
    program_start start;
    start.folder = dir.path().string();
    start.args = {testing::vopdump_path(), "BIG.VOP"};
    const program_result from_file = testing::run_to_end(start);
    ASSERT_EQ(from_file.end.exit_code, 0) << from_file.err;

    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "pipe as /dev/stdin");
        int ends[2] = {-1, -1};
        if (!fifo) {
            ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        }
        start.args = {testing::vopdump_path(), fifo ? "FIFO.VOP" : "/dev/stdin"};
        start.stdin_fd = fifo ? -1 : ends[0];
        testing::started_program program(start);
        if (!fifo) ::close(ends[0]);
        // The FIFO's open waits for vopdump's, as vopdump's waits for this one.
        const int writer = fifo ? ::open(dir.file("FIFO.VOP").c_str(), O_WRONLY | O_CLOEXEC) : ends[1];
        ASSERT_GE(writer, 0);
        std::size_t written = 0;
        while (written < vop.size()) {
            const ssize_t n = ::write(writer, vop.data() + written, vop.size() - written);
            ASSERT_GT(n, 0);
            written += static_cast<std::size_t>(n);
        }
        ::close(writer);
        const program_result r = program.wait();
        ASSERT_TRUE(r.end.exited) << "signal " << r.end.signal;
        EXPECT_EQ(r.end.exit_code, 0) << r.err;
        // The summary of the file, under the name given.
        EXPECT_EQ(r.out, start.args[1] + from_file.out.substr(std::string("BIG.VOP").size()));
        EXPECT_EQ(r.err, "");
    }
}

#endif

}  // namespace
}  // namespace vor2vop
