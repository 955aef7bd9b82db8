// The real program under real faults: a file-size limit, a standard output
// that cannot be written or is read slowly, runs sharing one pipe, and
// sources that are not regular files. Each
// run is a child process with a deadline.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

#include "largest_song.hpp"
#include "test_support.hpp"
#include "vop/save_song.hpp"
#include "vor/load_song.hpp"
#include "vor_builder.hpp"

namespace vor2vop {
namespace {

namespace fs = std::filesystem;
using testing::program_result;
using testing::program_start;
using testing::read_file;
using testing::scratch_dir;
using testing::write_file;

const std::vector<std::uint8_t> old_output = {'o', 'l', 'd', ' ', 'V', 'O', 'P'};

// Three patterns and two samples.
std::vector<std::uint8_t> small_source() {
    tools::vor_source source;
    source.patterns.assign(3, tools::empty_source_pattern());
    tools::set_source_cell(source.patterns[1], 7, 2, tools::source_cell(0x31, 2, 40, 0xC, 0x20));
    source.instruments[0].sample.assign(300, 0x11);
    source.instruments[4].sample.assign(1234, 0x22);
    return tools::build_vor(source);
}

// What the converter writes for a source, converted in this process.
std::vector<std::uint8_t> converted(const std::vector<std::uint8_t>& source) {
    scratch_dir dir;
    write_file(dir.file("IN.VOR"), source);
    auto s = testing::fresh_song();
    testing::recording_console console;
    EXPECT_EQ(load_song(*s, *testing::fresh_workspace(), input::file(dir.file("IN.VOR")), console),
              load_outcome::loaded)
        << console.err;
    EXPECT_TRUE(testing::save_to_file(*s, dir.file("IN.VOP"), console)) << console.err;
    return read_file(dir.file("IN.VOP"));
}

class Program : public ::testing::Test {
protected:
    // The program converting `argument` in the scratch folder.
    program_start conversion(const std::string& argument) const {
        program_start start;
        start.args = {testing::program_path(), argument};
        start.folder = dir_.path().string();
        return start;
    }

    static void expect_exit(const program_result& r, int code, const std::string& name) {
        EXPECT_FALSE(r.end.timed_out) << name << ": still running at its deadline";
        EXPECT_TRUE(r.end.exited) << name << ": ended by signal " << r.end.signal;
        EXPECT_EQ(r.end.exit_code, code) << name << ": " << r.err;
    }

    scratch_dir dir_;
};

TEST_F(Program, AFileSizeLimitIsAWriteErrorAtEverySize) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no file-size limit (RLIMIT_FSIZE) to start a program under";
#else
    const std::vector<std::uint8_t> source = tools::build_vor(tools::largest_song());
    const std::vector<std::uint8_t> expected = converted(source);
    ASSERT_EQ(expected.size(), tools::largest_song_output_bytes);
    write_file(dir_.file("LARGE.VOR"), source);
    const rlim_t full = expected.size();
    // Inside the header, inside the front blocks, among the patterns, a few
    // KiB short, one byte short; and exactly the file's size.
    for (const rlim_t limit : {rlim_t{0}, rlim_t{40}, rlim_t{5000}, full - 3 * 1024, full - 1, full}) {
        const std::string name = "limit " + std::to_string(limit);
        write_file(dir_.file("LARGE.VOP"), old_output);
        program_start start = conversion("LARGE");
        start.file_size_limit = limit;
        const program_result r = testing::run_to_end(start);
        EXPECT_EQ(dir_.listing(), (std::vector<std::string>{"LARGE.VOP", "LARGE.VOR"})) << name;
        if (limit == full) {
            expect_exit(r, 0, name);
            EXPECT_EQ(r.out, "Loading LARGE.VOR... Saving LARGE.VOP... Done!\n");
            EXPECT_EQ(read_file(dir_.file("LARGE.VOP")), expected);
            continue;
        }
        expect_exit(r, 1, name);
        EXPECT_EQ(r.out, "Loading LARGE.VOR... Saving LARGE.VOP... ") << name;
        EXPECT_EQ(r.err, "vor2vop: LARGE.VOP: write error: File too large\n") << name;
        EXPECT_EQ(read_file(dir_.file("LARGE.VOP")), old_output) << name;
    }
#endif
}

TEST_F(Program, ASongThatDoesNotFitIsRefusedBeforeAnyFileIsCreated) {
    // 66 KB of source whose 31 samples of 65535 bytes all lie inside it: two
    // megabytes of output, refused for what it is even where a file of a few
    // kilobytes could not be written.
    tools::vor_source source;
    for (auto& instrument : source.instruments) {
        instrument.data_para = 1168 / 16;
        instrument.length = 65535;
    }
    std::vector<std::uint8_t> bytes = tools::build_vor(source);
    bytes.resize(1168 + 65535, 0x5A);
    write_file(dir_.file("BIG.VOR"), bytes);
    program_start start = conversion("BIG");
#if !defined(_WIN32)  // Windows has no file-size limits; the refusal comes first anyway
    start.file_size_limit = 4096;
#endif
    const program_result r = testing::run_to_end(start);
    expect_exit(r, 1, "BIG");
    EXPECT_EQ(r.out, "Loading BIG.VOR... Saving BIG.VOP... ");
    EXPECT_EQ(r.err,
              "vor2vop: BIG.VOP: cannot write: the song does not fit the VOP format, whose blocks must begin "
              "within its first 1048576 bytes\n");
    EXPECT_EQ(dir_.listing(), std::vector<std::string>{"BIG.VOR"});
}

TEST_F(Program, AStandardOutputThatCannotBeWrittenFailsTheRunButNotTheConversion) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no /dev/full, and no way to see a program wait on a full pipe (a closed pipe is "
                    "AReaderThatLeavesEarly)";
#else
    const std::vector<std::uint8_t> source = small_source();
    const std::vector<std::uint8_t> expected = converted(source);
    write_file(dir_.file("SONG.VOR"), source);
    const std::string line = "Loading SONG.VOR... Saving SONG.VOP... Done!\n";
    enum class sink { full_device, closed_pipe, full_pipe_closed, full_pipe_read_late };
    const struct {
        const char* name;
        sink how;
        const char* error;  // null: the run succeeds
    } cases[] = {
        {"full device", sink::full_device, "No space left on device"},
        {"closed pipe", sink::closed_pipe, "Broken pipe"},
        {"full pipe, then closed", sink::full_pipe_closed, "Broken pipe"},
        {"full pipe, read late", sink::full_pipe_read_late, nullptr},
    };
    for (const auto& c : cases) {
        write_file(dir_.file("SONG.VOP"), old_output);
        program_start start = conversion("SONG");
        program_result r;
        std::string printed;
        if (c.how == sink::full_device) {
            r = testing::run_into_full_device(start);
        } else {
            testing::narrow_pipe pipe(c.how == sink::closed_pipe ? 4096 : 5);
            if (c.how == sink::closed_pipe) pipe.close_read_end();
            start.stdout_fd = pipe.write_end();
            testing::started_program program(start);
            pipe.close_write_end();
            if (c.how != sink::closed_pipe) {
                // The line is written whole or not at all, and only once the
                // output is complete and in place.
                ASSERT_TRUE(testing::wait_until_blocked_on_pipe(program.pid())) << c.name;
                EXPECT_EQ(read_file(dir_.file("SONG.VOP")), expected) << c.name;
                if (c.how == sink::full_pipe_closed) pipe.close_read_end();
                if (c.how == sink::full_pipe_read_late) printed = pipe.drain();
            }
            r = program.wait();
        }
        if (c.error == nullptr) {
            expect_exit(r, 0, c.name);
            EXPECT_EQ(r.err, "") << c.name;
            EXPECT_EQ(printed, std::string(4096 - 5, '.') + line) << c.name;
        } else {
            expect_exit(r, 1, c.name);
            EXPECT_EQ(r.err, std::string("vor2vop: standard output: write error: ") + c.error + "\n") << c.name;
        }
        EXPECT_EQ(dir_.listing(), (std::vector<std::string>{"SONG.VOP", "SONG.VOR"})) << c.name;
        EXPECT_EQ(read_file(dir_.file("SONG.VOP")), expected) << c.name;
    }
#endif
}

TEST_F(Program, AReaderThatLeavesEarlyChangesTheStatusNeverTheConversion) {
    const std::vector<std::uint8_t> source = small_source();
    const std::vector<std::uint8_t> expected = converted(source);
    write_file(dir_.file("SONG.VOR"), source);
    const std::string line = "Loading SONG.VOR... Saving SONG.VOP... Done!\n";
    // As "vor2vop SONG | head -c 5" and "vor2vop SONG | true" would, at
    // whatever moment the reader happens to leave.
    for (int round = 0; round < 30; ++round) {
        const bool reads_five = round % 2 == 0;
        const std::string name = std::string(reads_five ? "head -c 5" : "true") + ", round " + std::to_string(round);
        write_file(dir_.file("SONG.VOP"), old_output);
        int ends[2];
        testing::open_pipe(ends);
        program_start start = conversion("SONG");
        start.stdout_fd = ends[1];
        testing::started_program program(start);
        testing::close_descriptor(ends[1]);
        std::string got(5, '\0');
        if (reads_five) {
            const std::ptrdiff_t n = testing::read_some(ends[0], got.data(), got.size());
            got.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        }
        testing::close_descriptor(ends[0]);
        const program_result r = program.wait();
        EXPECT_TRUE(r.end.exited) << name << ": signal " << r.end.signal;
        if (r.end.exit_code != 0) {
            EXPECT_EQ(r.end.exit_code, 1) << name;
            EXPECT_EQ(r.err, "vor2vop: standard output: write error: " + testing::closed_pipe_text() + "\n") << name;
        } else {
            EXPECT_EQ(r.err, "") << name;
        }
        if (reads_five) {
            EXPECT_EQ(got, line.substr(0, 5)) << name;
        }
        EXPECT_EQ(read_file(dir_.file("SONG.VOP")), expected) << name;
    }
}

TEST_F(Program, RunsInParallelIntoOnePipeKeepEveryLineWhole) {
    const std::vector<std::uint8_t> source = small_source();
    constexpr int runs = 8;
    std::vector<std::string> expected_lines;
    for (int i = 0; i < runs; ++i) {
        const std::string song = "SONG" + std::to_string(i);
        write_file(dir_.file(song + ".VOR"), source);
        expected_lines.push_back("Loading " + song + ".VOR... Saving " + song + ".VOP... Done!");
    }
    std::ranges::sort(expected_lines);
    for (int round = 0; round < 5; ++round) {
        int ends[2];
        testing::open_pipe(ends);
        std::vector<std::unique_ptr<testing::started_program>> programs;
        for (int i = 0; i < runs; ++i) {
            program_start start = conversion("SONG" + std::to_string(i));
            start.stdout_fd = ends[1];
            programs.push_back(std::make_unique<testing::started_program>(start));
        }
        testing::close_descriptor(ends[1]);
        std::string all;
        char buffer[4096];
        for (std::ptrdiff_t n; (n = testing::read_some(ends[0], buffer, sizeof buffer)) != 0;) {
            ASSERT_GT(n, 0);
            all.append(buffer, static_cast<std::size_t>(n));
        }
        testing::close_descriptor(ends[0]);
        for (auto& program : programs) expect_exit(program->wait(), 0, "round " + std::to_string(round));
        std::vector<std::string> lines;
        for (std::size_t at = 0, end; (end = all.find('\n', at)) != std::string::npos; at = end + 1) {
            lines.push_back(all.substr(at, end - at));
        }
        EXPECT_EQ(all.size() - (all.empty() ? 0 : all.rfind('\n') + 1), 0u) << "a line without its end";
        std::ranges::sort(lines);
        EXPECT_EQ(lines, expected_lines) << "round " << round;
    }
}

TEST_F(Program, ASourceReplacedOrCutWhileTheFirstPassWaitsIsRefused) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no way to see a program wait on a full pipe, which gives this test its pause";
#else
    // A source that ends inside its patterns: the first pass warns on standard
    // error, which is a full pipe, and waits there until the test reads.
    std::vector<std::uint8_t> cut = small_source();
    cut.resize(1168 + 2 * 1024 + 100);
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"renamed over",
         [&] {
             write_file(dir_.file("OTHER.VOR"), small_source());
             fs::rename(dir_.file("OTHER.VOR"), dir_.file("SONG.VOR"));
         }},
        {"cut shorter in place", [&] { fs::resize_file(dir_.file("SONG.VOR"), 1168 + 1024); }},
    };
    for (const auto& c : cases) {
        write_file(dir_.file("SONG.VOR"), cut);
        write_file(dir_.file("SONG.VOP"), old_output);
        testing::narrow_pipe pipe(0);
        program_start start = conversion("SONG");
        start.stderr_fd = pipe.write_end();
        testing::started_program program(start);
        pipe.close_write_end();
        ASSERT_TRUE(testing::wait_until_blocked_on_pipe(program.pid())) << c.name;
        c.change();
        const std::string err = pipe.drain().substr(pipe.capacity());
        const program_result r = program.wait();
        expect_exit(r, 1, c.name);
        EXPECT_EQ(r.out, "Loading SONG.VOR... ") << c.name;
        EXPECT_THAT(err, ::testing::StartsWith("vor2vop: SONG.VOR: warning: the file ends at byte 3316")) << c.name;
        EXPECT_THAT(err, ::testing::EndsWith("\nvor2vop: SONG.VOR: changed while it was being read\n")) << c.name;
        EXPECT_EQ(dir_.listing(), (std::vector<std::string>{"SONG.VOP", "SONG.VOR"})) << c.name;
        EXPECT_EQ(read_file(dir_.file("SONG.VOP")), old_output) << c.name;
    }
#endif
}

TEST_F(Program, RunsAtOnceOnOneOutputLeaveOneCompleteOutputAndNoTemporary) {
    // Without an earlier output they race to give theirs the output's name:
    // the first link wins, and the others replace it by a rename.
    const std::vector<std::uint8_t> source = small_source();
    const std::vector<std::uint8_t> expected = converted(source);
    write_file(dir_.file("SONG.VOR"), source);
    for (int round = 0; round < 10; ++round) {
        const std::string name = "round " + std::to_string(round);
        if (round % 2 == 0) {
            fs::remove(dir_.file("SONG.VOP"));
        } else {
            write_file(dir_.file("SONG.VOP"), old_output);
        }
        std::vector<std::unique_ptr<testing::started_program>> runs;
        for (int i = 0; i < 8; ++i) runs.push_back(std::make_unique<testing::started_program>(conversion("SONG")));
        for (auto& run : runs) expect_exit(run->wait(), 0, name);
        EXPECT_EQ(dir_.listing(), (std::vector<std::string>{"SONG.VOP", "SONG.VOR"})) << name;
        EXPECT_EQ(read_file(dir_.file("SONG.VOP")), expected) << name;
    }
}

#if !defined(_WIN32)
// A socket bound at path, closed when the object goes.
class bound_socket {
public:
    explicit bound_socket(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path) return;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        bound_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~bound_socket() { ::close(fd_); }
    bound_socket(const bound_socket&) = delete;
    bound_socket& operator=(const bound_socket&) = delete;
    bool bound() const { return bound_; }

private:
    int fd_;
    bool bound_ = false;
};
#endif

TEST_F(Program, ASourceThatIsNotARegularFileIsRefusedAtOnce) {
#if defined(_WIN32)
    // No FIFOs, sockets or links to devices: a folder.
    fs::create_directory(dir_.file("FOLDER.VOR"));
    const std::vector<std::string> before = dir_.listing();
    for (const std::string name : {"FOLDER"}) {
#else
    ASSERT_EQ(::mkfifo(dir_.file("PIPE.VOR").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(dir_.file("FED.VOR").c_str(), 0644), 0);
    // A FIFO with a writer: it would give the first pass all its bytes and
    // leave the second opening waiting.
    const int writer = ::open(dir_.file("FED.VOR").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const std::vector<std::uint8_t> source = small_source();
    ASSERT_EQ(::write(writer, source.data(), 4096), 4096);
    const bound_socket socket(dir_.file("SOCKET.VOR"));
    ASSERT_TRUE(socket.bound());
    fs::create_symlink("/dev/null", dir_.file("NULL.VOR"));
    fs::create_directory(dir_.file("FOLDER.VOR"));
    const std::vector<std::string> before = dir_.listing();
    for (const std::string name : {"PIPE", "FED", "SOCKET", "NULL", "FOLDER"}) {
#endif
        const program_result r = testing::run_to_end(conversion(name));
        expect_exit(r, 1, name);
        EXPECT_EQ(r.out, "Loading " + name + ".VOR... ") << name;
        EXPECT_EQ(r.err, "vor2vop: " + name + ".VOR: not a regular file\n") << name;
    }
#if !defined(_WIN32)
    ::close(writer);
#endif
    EXPECT_EQ(dir_.listing(), before);
}

TEST_F(Program, ALinkToStandardInputConvertsTheFileBehindIt) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no /dev/stdin to link to";
#else
    // No name is special: the link leads to a regular file, opened twice.
    const std::vector<std::uint8_t> source = small_source();
    write_file(dir_.file("SONG.VOR"), source);
    fs::create_symlink("/dev/stdin", dir_.file("X.VOR"));
    const int song = ::open(dir_.file("SONG.VOR").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(song, 0);
    program_start start = conversion("X");
    start.stdin_fd = song;
    const program_result r = testing::run_to_end(start);
    ::close(song);
    expect_exit(r, 0, "X");
    EXPECT_EQ(r.out, "Loading X.VOR... Saving X.VOP... Done!\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_file(dir_.file("X.VOP")), converted(source));
#endif
}

}  // namespace
}  // namespace vor2vop
