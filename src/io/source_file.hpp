// Opening the source: a regular file or nothing, without blocking on the way.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include <time.h>

namespace vor2vop {

// What tells one opening of a file from another: the same file, unchanged,
// has the same identity at both.
struct file_identity {
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t size = 0;
    timespec modified{};
    timespec changed{};
};

bool same_file(const file_identity& a, const file_identity& b);

// An open source file, closed when the object goes.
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
    void close();

    int fd() const { return fd_; }
    // The file's length when it was opened.
    std::uint64_t size() const { return size_; }
    // The file as it was when it was opened.
    const file_identity& identity() const { return identity_; }
    // Whether the open file is still as it was when it was opened.
    bool unchanged() const;

    // Why open failed: the path names something that is not a regular file,
    // or errno of the failed call.
    bool not_regular() const { return not_regular_; }
    int error() const { return error_; }

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
    file_identity identity_;
    bool not_regular_ = false;
    int error_ = 0;
};

}  // namespace vor2vop
