#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>

#include <time.h>

#include "base/diagnostics.hpp"
#include "base/fault_seams.hpp"
#include "io/output_file.hpp"
#include "io/temporary_name.hpp"

// Unnamed temporaries (O_TMPFILE, linkat by descriptor) and copies in the
// kernel (copy_file_range), which Linux has. A build with
// VOR2VOP_LINUX_EXTRAS=0 leaves them out and takes the path any POSIX
// system takes: a named temporary, copies through a buffer.
#if !defined(VOR2VOP_LINUX_EXTRAS)
#define VOR2VOP_LINUX_EXTRAS 1
#endif

namespace vor2vop {

namespace {

#if VOR2VOP_LINUX_EXTRAS
// Errors of an O_TMPFILE open that say the folder's file system or kernel
// has no unnamed files, rather than that the folder may not be written.
bool unnamed_files_unsupported(int err) { return err == EOPNOTSUPP || err == EISDIR || err == ENOENT || err == EINVAL; }

// Gives the unnamed file open as fd the name `name` in the folder. By the
// descriptor itself where the kernel lets this process do that, else through
// its entry in /proc.
int link_unnamed(int fd, int folder_fd, const char* name) {
    if (::linkat(fd, "", folder_fd, name, AT_EMPTY_PATH) == 0) return 0;
    if (errno != ENOENT && errno != EPERM) return -1;
    char proc_path[32] = "/proc/self/fd/";
    const std::size_t at = std::strlen(proc_path);
    const auto [end, problem] = std::to_chars(proc_path + at, proc_path + sizeof proc_path - 1, fd);
    if (problem != std::errc{}) return -1;
    *end = '\0';
    return ::linkat(AT_FDCWD, proc_path, folder_fd, name, AT_SYMLINK_FOLLOW);
}

#endif

// Letters and digits at the end of name, different on every call in this
// process and unlikely to repeat another process's.
void fill_random_suffix(std::string& name) {
    static std::atomic<std::uint64_t> calls{0};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t x = static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
                      (static_cast<std::uint64_t>(::getpid()) << 40) ^ (calls.fetch_add(1) * 0x9E3779B97F4A7C15u);
    fill_temporary_suffix(name, x);
}

}  // namespace

void output_file::fail(const char* action, int err) {
    if (error_ != 0) return;
    error_ = err != 0 ? err : EIO;
    failed_action_ = action;
}

output_file::~output_file() {
    try {
        discard();
    } catch (const std::bad_alloc&) {
        // Only the leftover's name was being kept, for a caller that is gone.
    }
}

bool output_file::open_folder(const std::string& final_path) {
    const std::size_t slash = final_path.find_last_of('/');
    folder_ = slash == std::string::npos ? std::string() : final_path.substr(0, slash + 1);
    name_ = slash == std::string::npos ? final_path : final_path.substr(slash + 1);
    if (name_.empty()) {  // "folder/" names the folder itself
        fail(diagnostics::creating_output, EISDIR);
        return false;
    }
    folder_fd_ = ::open(folder_.empty() ? "." : folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd_ < 0) {
        fail(diagnostics::creating_output, errno);
        return false;
    }
    // A name the file system can't hold is refused before anything exists.
    const long longest = ::fpathconf(folder_fd_, _PC_NAME_MAX);
    if (longest > 0 && name_.size() > static_cast<std::size_t>(longest)) {
        fail(diagnostics::creating_output, ENAMETOOLONG);
        return false;
    }
    return true;
}

bool output_file::refuse_existing() {
    refused_existing_ = true;
    fail(diagnostics::output_taken, EEXIST);
    return false;
}

bool output_file::create(const std::string& final_path, existing_output existing_rule) {
    existing_ = existing_rule;
    if (!open_folder(final_path)) {
        close_folder();
        return false;
    }
    // A link, even one that leads nowhere, is something the rename would replace.
    struct stat named {};
    if (existing_ == existing_output::refuse &&
        ::fstatat(folder_fd_, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0) {
        close_folder();
        return refuse_existing();
    }
    bool keep_mode = false;
    mode_t mode = 0;
    struct stat existing {};
    if (::fstatat(folder_fd_, name_.c_str(), &existing, 0) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            fail(diagnostics::creating_output, EISDIR);
            close_folder();
            return false;
        }
        if (::faccessat(folder_fd_, name_.c_str(), W_OK, 0) != 0) {
            fail(diagnostics::writing_existing_output, errno);
            close_folder();
            return false;
        }
        keep_mode = true;
        mode = existing.st_mode & 07777;
    }
    replacing_ = keep_mode;
    // The name is complete before any file exists, so a handler never has
    // to build it.
    temp_name_ = temporary_pattern();
    if (!create_unnamed() && (failed() || !create_temporary())) {
        close_folder();
        return false;
    }
    if (keep_mode && ::fchmod(fd_, mode) != 0) {
        fail(diagnostics::creating_output, errno);
        discard();
        return false;
    }
    return true;
}

bool output_file::create_unnamed() {
#if !VOR2VOP_LINUX_EXTRAS
    return false;
#else
    if (seams::unnamed_files_refused()) return false;
    // Its slot now, so that naming the file at the end needs no memory.
    slot_ = open_temporaries::reserve();
    if (slot_ == nullptr) {
        fail(diagnostics::creating_output, ENOMEM);
        return false;
    }
    open_temporaries::idle(*slot_);
    // The umask applies to the mode, as for any new file.
    fd_ = ::openat(folder_fd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    int open_errno = errno;
    // Where the kernel does not let this process link by descriptor, only
    // /proc can name the file; without it, the named temporary serves.
    if (fd_ >= 0 && ::access("/proc/self/fd", X_OK) != 0) {
        open_errno = ENOENT;
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ < 0) {
        release_slot();
        if (!unnamed_files_unsupported(open_errno)) fail(diagnostics::creating_output, open_errno);
        return false;
    }
    unnamed_ = true;
    return true;
#endif
}

bool output_file::create_temporary() {
    const signal_hold held;  // from the file's creation until the handler knows its name
    slot_ = open_temporaries::reserve();
    if (slot_ == nullptr) {
        fail(diagnostics::creating_output, ENOMEM);
        return false;
    }
    for (int attempt = 0; attempt < creation_attempts; ++attempt) {
        fill_random_suffix(temp_name_);
        fd_ = ::openat(folder_fd_, temp_name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0 || errno != EEXIST) break;
    }
    if (fd_ < 0) {
        fail(diagnostics::creating_output, errno);
        release_slot();
        return false;
    }
    open_temporaries::arm(*slot_, folder_fd_, temp_name_.c_str());
    armed_ = true;
    named_ = true;
    return true;
}

bool output_file::write(std::span<const std::span<const std::uint8_t>> ranges) {
    if (failed()) return false;
    if (fd_ < 0) {
        fail(diagnostics::writing_output, EBADF);
        return false;
    }
    // One gather write takes up to IOV_MAX ranges; the song's file has far
    // fewer, so it normally goes out in a single call.
    std::array<iovec, IOV_MAX> batch{};
    std::size_t next = 0;
    while (next < ranges.size()) {
        std::size_t count = 0;
        for (; count < batch.size() && next + count < ranges.size(); ++count) {
            const std::span<const std::uint8_t> range = ranges[next + count];
            batch[count] = {const_cast<std::uint8_t*>(range.data()), range.size()};
        }
        next += count;
        iovec* pending = batch.data();
        std::size_t left = count;
        while (left > 0) {
            if (pending->iov_len == 0) {
                ++pending;
                --left;
                continue;
            }
            const ssize_t wrote = ::writev(fd_, pending, static_cast<int>(left));
            if (wrote < 0) {
                if (errno == EINTR) continue;
                fail(diagnostics::writing_output, errno);
                return false;
            }
            if (wrote == 0) {  // no progress and no reason: never loop on it
                fail(diagnostics::writing_output, EIO);
                return false;
            }
            // Step over what went out; the rest of a range cut short is next.
            std::size_t done = static_cast<std::size_t>(wrote);
            while (left > 0 && done >= pending->iov_len) {
                done -= pending->iov_len;
                ++pending;
                --left;
            }
            if (left > 0) {
                pending->iov_base = static_cast<std::uint8_t*>(pending->iov_base) + done;
                pending->iov_len -= done;
            }
        }
    }
    return true;
}

output_file::copy_outcome output_file::copy(const source_file& source, std::uint64_t from, std::uint64_t to,
                                            std::size_t length, int& source_error) {
    if (failed()) return copy_outcome::output_failed;
    if (fd_ < 0) {
        fail(diagnostics::writing_output, EBADF);
        return copy_outcome::output_failed;
    }
    const int source_fd = static_cast<int>(source.native_handle());
    auto in = static_cast<off_t>(from);
    auto out = static_cast<off_t>(to);
    std::size_t left = length;
#if VOR2VOP_LINUX_EXTRAS && !defined(__EMSCRIPTEN__)
    // Between two file systems, or where either has no such copy, the
    // kernel refuses it (EXDEV, EINVAL, ENOSYS, EOPNOTSUPP); it stops short
    // at the end of the source and at a limit of the file's size.
    while (left > 0) {
        const ssize_t copied = ::copy_file_range(source_fd, &in, fd_, &out, left, 0);
        if (copied < 0 && errno == EINTR) continue;
        if (copied <= 0) break;
        left -= static_cast<std::size_t>(copied);
    }
#endif
    std::array<std::uint8_t, 16384> buffer;
    while (left > 0) {
        const ssize_t got = ::pread(source_fd, buffer.data(), std::min(left, buffer.size()), in);
        if (got < 0) {
            if (errno == EINTR) continue;
            source_error = errno;
            return copy_outcome::source_failed;
        }
        if (got == 0) return copy_outcome::source_ended;
        std::size_t done = 0;
        while (done < static_cast<std::size_t>(got)) {
            const ssize_t wrote = ::pwrite(fd_, buffer.data() + done, static_cast<std::size_t>(got) - done,
                                           out + static_cast<off_t>(done));
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote <= 0) {
                fail(diagnostics::writing_output, wrote < 0 ? errno : EIO);
                return copy_outcome::output_failed;
            }
            done += static_cast<std::size_t>(wrote);
        }
        in += got;
        out += got;
        left -= static_cast<std::size_t>(got);
    }
    return copy_outcome::copied;
}

bool output_file::check_close() {
    // A file system may report a failed write only when a descriptor of the
    // file is closed. An unnamed file must stay open until it is linked, so
    // a duplicate is closed instead: the file system hears of every close.
    const int closing = unnamed_ ? ::dup(fd_) : fd_;
    if (closing < 0) {
        fail(diagnostics::writing_output, errno);
        return false;
    }
    const int closed = ::close(closing);
    const int close_errno = errno;
    if (!unnamed_) fd_ = -1;
    if (closed != 0) fail(diagnostics::writing_output, close_errno);
    if (seams::close_fails()) fail(diagnostics::writing_output, EIO);
    return !failed();
}

bool output_file::commit() {
    if (fd_ < 0 || slot_ == nullptr) {
        fail(diagnostics::writing_output, EBADF);
        discard();
        return false;
    }
    if (!check_close()) {
        discard();
        return false;
    }
    const bool renamed = unnamed_ ? name_unnamed() : rename_temporary();
    if (!renamed) {
        discard();
        return false;
    }
    if (fd_ >= 0) ::close(fd_);  // every failure it could report was asked for above
    fd_ = -1;
    close_folder();
    return true;
}

bool output_file::rename_temporary() {
    // From here until the slot is released the finished file has two names
    // for a moment; no signal may come between.
    const signal_hold held;
    if (!open_temporaries::disarm(*slot_)) {
        fail(diagnostics::renaming_output, ENOENT);  // a handler removed it first
        release_slot();
        named_ = false;
        return false;
    }
    armed_ = false;
    if (!put_in_place()) {
        if (errno == EEXIST && existing_ == existing_output::refuse) {
            refuse_existing();
        } else {
            fail(diagnostics::renaming_output, errno);
        }
        return false;  // discard removes the temporary
    }
    named_ = false;
    release_slot();
    return true;
}

// Renames the temporary to the final name. When refusing an existing file,
// the rename itself refuses one that appeared meanwhile (EEXIST); where the
// file system lacks that rename, a hard link does the same, and the
// temporary's name then goes; so it does where the C library has no such
// rename (Emscripten's, for the page).
bool output_file::put_in_place() {
    const char* temporary = temp_name_.c_str();
    if (existing_ == existing_output::replace) return ::renameat(folder_fd_, temporary, folder_fd_, name_.c_str()) == 0;
#ifdef RENAME_NOREPLACE
    if (::renameat2(folder_fd_, temporary, folder_fd_, name_.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    if (::linkat(folder_fd_, temporary, folder_fd_, name_.c_str(), 0) != 0) return false;
    ::unlinkat(folder_fd_, temporary, 0);
    return true;
}

bool output_file::name_unnamed() {
#if !VOR2VOP_LINUX_EXTRAS
    return false;  // never unnamed
#else
    // The finished file gets its names with signals held off, so a handler
    // never finds a name to remove; one in another thread waits meanwhile.
    const signal_hold held;
    open_temporaries::claim(*slot_);
    // A new output straight under its name, unless one appeared meanwhile.
    if (!replacing_) {
        if (link_unnamed(fd_, folder_fd_, name_.c_str()) == 0) {
            release_slot();
            return true;
        }
        // A link never replaces: one that appeared meanwhile is refused here.
        if (errno == EEXIST && existing_ == existing_output::refuse) {
            refuse_existing();
            open_temporaries::idle(*slot_);
            return false;
        }
        if (errno != EEXIST) {
            fail(diagnostics::renaming_output, errno);
            open_temporaries::idle(*slot_);
            return false;
        }
    }
    // Otherwise under a temporary name, renamed over the output at once.
    int linked = -1;
    for (int attempt = 0; attempt < creation_attempts && linked != 0; ++attempt) {
        fill_random_suffix(temp_name_);
        linked = link_unnamed(fd_, folder_fd_, temp_name_.c_str());
        if (linked != 0 && errno != EEXIST) break;
    }
    if (linked != 0) {
        fail(diagnostics::renaming_output, errno);
        open_temporaries::idle(*slot_);
        return false;
    }
    if (::renameat(folder_fd_, temp_name_.c_str(), folder_fd_, name_.c_str()) != 0) {
        fail(diagnostics::renaming_output, errno);
        // Named now: discard removes it like any temporary.
        open_temporaries::arm(*slot_, folder_fd_, temp_name_.c_str());
        armed_ = true;
        named_ = true;
        return false;
    }
    release_slot();
    return true;
#endif
}

void output_file::discard() {
    if (fd_ >= 0) {
        ::close(fd_);  // an unnamed file goes with its last descriptor
        fd_ = -1;
    }
    if (slot_ != nullptr) {
        int removed = 0;
        int removal_errno = 0;
        {
            const signal_hold held;
            // Once disarmed the name is this object's alone; while armed a
            // handler may have removed the file first.
            const bool ours = named_ && (!armed_ || open_temporaries::disarm(*slot_));
            removed = ours ? ::unlinkat(folder_fd_, temp_name_.c_str(), 0) : 0;
            removal_errno = errno;
            named_ = false;
            release_slot();
        }
        if (removed != 0) {
            // Whatever the reason, even a file gone from under its name, the
            // caller names what may be left.
            leftover_error_ = removal_errno;
            leftover_ = (folder_.empty() ? "./" : folder_) + temp_name_;
        }
    }
    unnamed_ = false;
    close_folder();
}

void output_file::release_slot() {
    open_temporaries::release(*slot_);
    slot_ = nullptr;
    armed_ = false;
}

void output_file::close_folder() {
    if (folder_fd_ >= 0) ::close(folder_fd_);
    folder_fd_ = -1;
}

}  // namespace vor2vop
