// The whole-file read: the first limit bytes of a file exactly, in one room
// sized to the file or grown as a pipe's bytes come, and anything but a
// regular file refused at once where only those are read.
#include "io/whole_file.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#if defined(_WIN32)
#include <atomic>
#include <thread>

#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "io/system_error_text.hpp"
#include "test_support.hpp"

namespace vor2vop {
namespace {

using testing::scratch_dir;
using testing::write_file;
using bytes = std::vector<std::uint8_t>;

bytes counting(std::size_t size) {
    bytes b(size);
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return b;
}

bytes read_back(const std::string& path, std::size_t limit, readable_files which) {
    message_log log;
    const std::unique_ptr<file_in_memory> file = read_whole_file(path, limit, log, which);
    EXPECT_TRUE(file != nullptr && log.messages.empty()) << path;
    return file ? bytes(file->bytes().begin(), file->bytes().end()) : bytes{};
}

#if defined(_WIN32)
// The bytes through a named pipe, written by a thread as they are read: the
// pipe's name is what the read opens, as a FIFO's is on POSIX systems.
bytes read_back_from_pipe(const bytes& content, std::size_t limit) {
    static std::atomic<int> count{0};
    const std::string name =
        "\\\\.\\pipe\\vor2vop-test-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(count++);
    const HANDLE pipe =
        ::CreateNamedPipeA(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    EXPECT_NE(pipe, INVALID_HANDLE_VALUE);
    std::thread writer([&] {
        if (!::ConnectNamedPipe(pipe, nullptr) && ::GetLastError() != ERROR_PIPE_CONNECTED) return;
        std::size_t at = 0;
        while (at < content.size()) {
            DWORD wrote = 0;
            const DWORD want = static_cast<DWORD>(std::min<std::size_t>(content.size() - at, 65536));
            if (!::WriteFile(pipe, content.data() + at, want, &wrote, nullptr)) break;  // the reader stopped
            at += wrote;
        }
        // Until the reader has it all (a disconnection would drop what it
        // has not read yet); then the closing ends the pipe.
        ::FlushFileBuffers(pipe);
        ::CloseHandle(pipe);
    });
    const bytes got = read_back(name, limit, readable_files::any);
    writer.join();
    return got;
}
#else
// The bytes through a pipe, written by a child as they are read.
bytes read_back_from_pipe(const bytes& content, std::size_t limit) {
    int ends[2];
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    const pid_t writer = ::fork();
    EXPECT_GE(writer, 0);
    if (writer == 0) {
        ::close(ends[0]);
        std::size_t at = 0;
        while (at < content.size()) {
            const ssize_t n = ::write(ends[1], content.data() + at, content.size() - at);
            if (n <= 0) ::_exit(0);  // the reader stopped at its limit
            at += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    const bytes got = read_back("/dev/fd/" + std::to_string(ends[0]), limit, readable_files::any);
    ::close(ends[0]);
    int status = 0;
    ::waitpid(writer, &status, 0);
    return got;
}
#endif

TEST(WholeFile, ReadsTheFirstLimitBytesOfAFileOrAPipe) {
    scratch_dir dir;
    // Around the first room of a pipe (64 KiB) and its doublings.
    for (const std::size_t size : {0u, 1u, 65535u, 65536u, 65537u, 300000u}) {
        const bytes content = counting(size);
        write_file(dir.file("F"), content);
        for (const std::size_t limit : {std::size_t{0}, std::size_t{1}, size, size + 1, std::size_t{131072}}) {
            const std::string name = std::to_string(size) + " bytes, limit " + std::to_string(limit);
            const bytes expected(content.begin(), content.begin() + static_cast<std::ptrdiff_t>(std::min(size, limit)));
            EXPECT_EQ(read_back(dir.file("F"), limit, readable_files::regular), expected) << name;
            EXPECT_EQ(read_back(dir.file("F"), limit, readable_files::any), expected) << name;

            EXPECT_EQ(read_back_from_pipe(content, limit), expected) << name;
        }
    }
}

TEST(WholeFile, WhereOnlyRegularFilesAreReadAnythingElseIsRefusedAtOnce) {
    scratch_dir dir;
#if defined(_WIN32)
    // No FIFOs; a folder is refused as on POSIX systems, and read as any
    // file it can't be opened at all.
    const std::string fifo_text;
    const std::string folder_read_as_any = "cannot open: " + system_error_text(ERROR_ACCESS_DENIED);
#else
    ASSERT_EQ(::mkfifo(dir.file("FIFO").c_str(), 0600), 0);  // no writer: an open that waited would hang
    const std::string fifo_text = "not a regular file";
    // Read as any file, a folder fails at its read.
    const std::string folder_read_as_any = "read error: Is a directory";
#endif
    const struct {
        std::string path, said;
    } cases[] = {
        {dir.file("FIFO"), fifo_text},
        {dir.path().string(), "not a regular file"},
        {dir.file("NONE"), "cannot open: " + testing::missing_file_text()},
    };
    for (const auto& c : cases) {
        if (c.said.empty()) continue;
        message_log log;
        EXPECT_EQ(read_whole_file(c.path, 100, log, readable_files::regular), nullptr);
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_EQ(log.messages[0].subject, c.path);
        EXPECT_EQ(log.messages[0].text, c.said);
    }
    message_log log;
    EXPECT_EQ(read_whole_file(dir.path().string(), 100, log, readable_files::any), nullptr);
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].text, folder_read_as_any);
}

}  // namespace
}  // namespace vor2vop
