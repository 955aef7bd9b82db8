#include "writer/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <filesystem>

#include <time.h>

#include "io/fault_seams.hpp"

namespace vor2vop {

namespace {

constexpr const char* temporary_prefix = ".vor2vop-";
constexpr std::size_t temporary_suffix_length = 6;
constexpr int creation_attempts = 100;

// The temporary's name beside final_path, its last characters to be filled
// in. A name without a folder is in ".", not "/". (Joined by hand: the
// library's path join alone adds about 250 KB to the resident memory.)
std::string temporary_pattern(const std::string& final_path) {
    std::string name = std::filesystem::path(final_path).parent_path().native();
    if (name.empty()) name.push_back('.');
    if (name.back() != '/') name.push_back('/');
    name += temporary_prefix;
    name.append(temporary_suffix_length, 'X');
    return name;
}

// Letters and digits at the end of name, different on every call in this
// process and unlikely to repeat another process's.
void fill_random_suffix(std::string& name) {
    static std::atomic<std::uint64_t> calls{0};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t x = static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
                      (static_cast<std::uint64_t>(::getpid()) << 40) ^ (calls.fetch_add(1) * 0x9E3779B97F4A7C15u);
    // splitmix64, so that neighbouring inputs give unrelated names
    x += 0x9E3779B97F4A7C15u;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    x ^= x >> 31;
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (std::size_t i = name.size() - temporary_suffix_length; i < name.size(); ++i) {
        name[i] = letters[x % (sizeof letters - 1)];
        x /= sizeof letters - 1;
    }
}

}  // namespace

void output_file::fail(const char* action, int err) {
    if (error_ != 0) return;
    error_ = err != 0 ? err : EIO;
    failed_action_ = action;
}

bool output_file::refuse_existing() {
    refused_existing_ = true;
    fail("already exists", EEXIST);
    return false;
}

bool output_file::create(const std::string& final_path, existing_output existing_rule) {
    final_path_ = final_path;
    existing_ = existing_rule;
    // A link, even one that leads nowhere, is something the rename would replace.
    struct stat named {};
    if (existing_ == existing_output::refuse && ::lstat(final_path.c_str(), &named) == 0) return refuse_existing();
    bool keep_mode = false;
    mode_t mode = 0;
    struct stat existing {};
    if (::stat(final_path.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            fail("cannot create", EISDIR);
            return false;
        }
        if (::access(final_path.c_str(), W_OK) != 0) {
            fail("cannot write", errno);
            return false;
        }
        keep_mode = true;
        mode = existing.st_mode & 07777;
    }
    // The name is complete before the file exists, so a handler never has
    // to build it.
    temp_path_ = temporary_pattern(final_path);
    if (!create_temporary()) return false;
    if (keep_mode && ::fchmod(fd_, mode) != 0) {
        fail("cannot create", errno);
        discard();
        return false;
    }
    return true;
}

bool output_file::create_temporary() {
    const signal_hold held;  // from the file's creation until the handler knows its name
    slot_ = open_temporaries::reserve();
    if (slot_ == nullptr) {
        fail("cannot create", ENOMEM);
        return false;
    }
    for (int attempt = 0; attempt < creation_attempts; ++attempt) {
        fill_random_suffix(temp_path_);
        fd_ = ::open(temp_path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0 || errno != EEXIST) break;
    }
    if (fd_ < 0) {
        fail("cannot create", errno);
        open_temporaries::release(*slot_);
        slot_ = nullptr;
        temp_path_.clear();
        return false;
    }
    open_temporaries::arm(*slot_, temp_path_.c_str());
    armed_ = true;
    return true;
}

bool output_file::write(std::span<const std::span<const std::uint8_t>> ranges) {
    if (failed()) return false;
    if (fd_ < 0) {
        fail("write error", EBADF);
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
                fail("write error", errno);
                return false;
            }
            if (wrote == 0) {  // no progress and no reason: never loop on it
                fail("write error", EIO);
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

bool output_file::commit() {
    if (fd_ < 0 || slot_ == nullptr) {
        fail("write error", EBADF);
        discard();
        return false;
    }
    // A file system may report a failed write only when the file is closed.
    const int closed = ::close(fd_);
    const int close_errno = errno;
    fd_ = -1;
    if (closed != 0) fail("write error", close_errno);
    if (seams::close_fails()) fail("write error", EIO);
    if (failed()) {
        discard();
        return false;
    }
    {
        // From here until the slot is released the finished file has two
        // names for a moment; no signal may come between.
        const signal_hold held;
        if (!open_temporaries::disarm(*slot_)) {
            fail("cannot rename the finished file", ENOENT);  // a handler removed it first
            armed_ = false;
            open_temporaries::release(*slot_);
            slot_ = nullptr;
            temp_path_.clear();
            return false;
        }
        armed_ = false;
        if (put_in_place()) {
            open_temporaries::release(*slot_);
            slot_ = nullptr;
            temp_path_.clear();
            return true;
        }
        if (errno == EEXIST && existing_ == existing_output::refuse) {
            refuse_existing();
        } else {
            fail("cannot rename the finished file", errno);
        }
    }
    discard();
    return false;
}

// Renames the temporary to the final name. When refusing an existing file,
// the rename itself refuses one that appeared meanwhile (EEXIST); where the
// file system lacks that rename, a hard link does the same, and the
// temporary's name then goes.
bool output_file::put_in_place() {
    if (existing_ == existing_output::replace) return ::rename(temp_path_.c_str(), final_path_.c_str()) == 0;
    if (::renameat2(AT_FDCWD, temp_path_.c_str(), AT_FDCWD, final_path_.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (::link(temp_path_.c_str(), final_path_.c_str()) != 0) return false;
    ::unlink(temp_path_.c_str());
    return true;
}

void output_file::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (slot_ == nullptr) return;
    const signal_hold held;
    // Once disarmed the name is this object's alone; while armed a handler
    // may have removed the file first.
    const bool ours = !armed_ || open_temporaries::disarm(*slot_);
    if (ours && ::unlink(temp_path_.c_str()) != 0 && errno != ENOENT) {
        leftover_ = temp_path_;
        leftover_error_ = errno;
    }
    open_temporaries::release(*slot_);
    slot_ = nullptr;
    armed_ = false;
    temp_path_.clear();
}

}  // namespace vor2vop
