#include "io/source_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vor2vop {

namespace {
bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }
file_identity identity_of(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim}; }
}  // namespace

bool same_file(const file_identity& a, const file_identity& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size && same_time(a.modified, b.modified) &&
           same_time(a.changed, b.changed);
}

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
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    fd_ = fd;
    size_ = static_cast<std::uint64_t>(opened.st_size);
    identity_ = identity_of(opened);
    return true;
}

bool source_file::unchanged() const {
    struct stat now {};
    if (fd_ < 0 || ::fstat(fd_, &now) != 0) return false;
    return same_file(identity_, identity_of(now));
}

void source_file::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
    identity_ = {};
}

}  // namespace vor2vop
