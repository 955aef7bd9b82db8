/*
 * Holds one descriptor, opened by open or open_any, each of which first closes any earlier file.
 * Size and identity come from fstat on the descriptor, not from the path, so they describe the
 * file really opened even if the name has since moved to another. read advances the descriptor's
 * position, read_at leaves it alone, and unchanged compares a new fstat with the stored identity.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "io/source_file.hpp"

namespace vor2vop {

namespace {
file_time time_of(const timespec& t) { return {t.tv_sec, t.tv_nsec}; }
file_identity identity_of(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), st.st_size,
            time_of(st.st_mtim), time_of(st.st_ctim)};
}
int fd_of(std::intptr_t native) { return static_cast<int>(native); }
}  // namespace

bool source_file::open(const std::string& path) {
    close();
    not_regular_ = false;
    error_ = 0;
    // O_NONBLOCK makes the open of a FIFO or a terminal return at once; the
    // file type is then known before anything waits on it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error_ = errno;
        // A socket can't be opened at all; say what it is rather than ENXIO.
        struct stat named {};
        // error_ stays set beside not_regular_, so callers ask not_regular() first.
        if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) not_regular_ = true;
        return false;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) {
        error_ = errno;
        ::close(fd);
        return false;
    }
    if (!S_ISREG(opened.st_mode)) {
        not_regular_ = true;
        ::close(fd);
        return false;
    }
    // The flag has served its purpose once the type is known; only that bit is cleared, and a
    // failing fcntl doesn't fail the open.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    native_ = fd;
    regular_ = true;
    size_ = static_cast<std::uint64_t>(opened.st_size);
    identity_ = identity_of(opened);
    return true;
}

bool source_file::open_any(const std::string& path) {
    close();
    not_regular_ = false;
    error_ = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error_ = errno;
        return false;
    }
    native_ = fd;
    struct stat opened {};
    // A failed fstat is no failure here: the file stays open with regular() false and size() 0, as
    // close() left them.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)) {
        regular_ = true;
        size_ = static_cast<std::uint64_t>(opened.st_size);
        identity_ = identity_of(opened);
    }
    return true;
}

std::int64_t source_file::read(std::span<std::uint8_t> into) {
    ssize_t got = 0;
    do {
        got = ::read(fd_of(native_), into.data(), into.size());
    } while (got < 0 && errno == EINTR);
    // Kept nonzero because source_stream takes 0 to mean that no read failed.
    if (got < 0) read_error_ = errno != 0 ? errno : EIO;
    return got;
}

std::int64_t source_file::read_at(std::uint64_t at, std::span<std::uint8_t> into) const {
    std::size_t done = 0;
    while (done < into.size()) {
        // pread may deliver less than asked: if 60 of 100 bytes arrive from offset 1000, the next
        // round asks for 40 at 1060.
        const ssize_t got =
            ::pread(fd_of(native_), into.data() + done, into.size() - done, static_cast<off_t>(at + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            read_error_ = errno != 0 ? errno : EIO;
            return -1;
        }
        if (got == 0) break;  // the end of the file
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

bool source_file::unchanged() const {
    struct stat now {};
    // False also when the file is closed or can't be examined.
    if (!is_open() || ::fstat(fd_of(native_), &now) != 0) return false;
    return same_file(identity_, identity_of(now));
}

void source_file::close() {
    if (is_open()) ::close(fd_of(native_));
    // Without this reset, a second close, such as the destructor's, would hit a descriptor number
    // that may by then belong to another file.
    native_ = closed_handle;
    regular_ = false;
    size_ = 0;
    identity_ = {};
}

}  // namespace vor2vop
