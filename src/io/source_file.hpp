// Opening the source: a regular file or nothing, without blocking on the way.
// One interface; source_file_posix.cpp and source_file_windows.cpp hold each
// platform's calls.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vor2vop {

// A moment as the file system keeps it.
struct file_time {
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
};

// What tells one opening of a file from another: the same file, unchanged,
// has the same identity at both. The device and the file's number on it are
// the volume's serial number and the file index on Windows.
struct file_identity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    file_time modified{};
    file_time changed{};
};

bool same_file(const file_identity& a, const file_identity& b);

// An open source file, closed when the object goes. Paths are UTF-8.
class source_file {
public:
    source_file() = default;
    source_file(const source_file&) = delete;
    source_file& operator=(const source_file&) = delete;
    ~source_file() { close(); }

    // Opens path for reading. Anything but a regular file (a FIFO, a socket,
    // a device, a folder) is refused without waiting for it: a FIFO without a
    // writer would block the open, one with a writer the second pass. A link
    // to a regular file is that file.
    bool open(const std::string& path);
    // Opens path for reading whatever it names, as cat does: a FIFO waits
    // here for its writer. Where it is a regular file, regular() says so and
    // size() and identity() are the file's; else they are unknown.
    bool open_any(const std::string& path);
    void close();
    bool is_open() const { return native_ != closed_handle; }

    // Reads the next bytes into `into`: how many arrived (0 at the end), or
    // -1 with read_error() set.
    std::int64_t read(std::span<std::uint8_t> into);
    // Reads into all of `into` from byte offset `at`, stopping early only at
    // the end of the file: the bytes read, or -1 with read_error() set. One
    // opening is read with read() or with read_at(), never both.
    std::int64_t read_at(std::uint64_t at, std::span<std::uint8_t> into) const;
    // The system's error number of the last failed read (never 0 after one).
    int read_error() const { return read_error_; }

    // The system's handle of the open file: a descriptor, or a HANDLE.
    std::intptr_t native_handle() const { return native_; }
    // The file's length when it was opened.
    std::uint64_t size() const { return size_; }
    // The file as it was when it was opened.
    const file_identity& identity() const { return identity_; }
    // Whether the open file is a regular file (always after open()).
    bool regular() const { return regular_; }
    // Whether the open file is still as it was when it was opened.
    bool unchanged() const;

    // Why open failed: the path names something that is not a regular file,
    // or the system's error number of the failed call.
    bool not_regular() const { return not_regular_; }
    int error() const { return error_; }

private:
    static constexpr std::intptr_t closed_handle = -1;

    std::intptr_t native_ = closed_handle;
    std::uint64_t size_ = 0;
    file_identity identity_;
    bool regular_ = false;
    bool not_regular_ = false;
    int error_ = 0;
    mutable int read_error_ = 0;
};

}  // namespace vor2vop
