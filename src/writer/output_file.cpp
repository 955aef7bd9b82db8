#include "writer/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <vector>

namespace vor2vop {

namespace {

constexpr std::size_t stream_buffer_bytes = 65536;

output_fault injected;

std::string directory_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The permission bits a newly created file would get from the umask.
mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void set_output_fault(const output_fault& fault) { injected = fault; }

void output_file::fail(const char* action, int err) {
    if (error_ != 0) return;
    error_ = err != 0 ? err : EIO;
    failed_action_ = action;
}

bool output_file::create(const std::string& final_path) {
    final_path_ = final_path;
    mode_t mode = new_file_mode();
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
        mode = existing.st_mode & 07777;
    }
    if (injected.fail_create) {
        fail("cannot create", EACCES);
        return false;
    }

    std::string name = directory_of(final_path) + "/.vor2vop-XXXXXX";
    std::vector<char> pattern(name.begin(), name.end());
    pattern.push_back('\0');
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        fail("cannot create", errno);
        return false;
    }
    temp_path_ = pattern.data();
    if (::fchmod(fd, mode) != 0) {
        fail("cannot create", errno);
        ::close(fd);
        return false;
    }
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
        fail("cannot create", errno);
        ::close(fd);
        return false;
    }
    // The stream's own buffer is one file system block (often 4 KiB); writing
    // in larger runs costs the kernel much less per byte.
    buffer_.reset(new (std::nothrow) char[stream_buffer_bytes]);
    if (buffer_) std::setvbuf(file_, buffer_.get(), _IOFBF, stream_buffer_bytes);
    return true;
}

void output_file::write(std::span<const std::uint8_t> bytes) {
    if (failed() || bytes.empty()) return;
    written_ += bytes.size();
    if (injected.fail_write_after_bytes >= 0 &&
        written_ > static_cast<std::uint64_t>(injected.fail_write_after_bytes)) {
        fail("write error", ENOSPC);
        return;
    }
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) fail("write error", errno);
}

void output_file::write_u8(std::uint8_t value) { write(std::span<const std::uint8_t>(&value, 1)); }

void output_file::write_u16(std::uint16_t value) {
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value),
                                   static_cast<std::uint8_t>(value >> 8)};
    write(bytes);
}

std::uint32_t output_file::tell() {
    if (failed()) return 0;
    errno = 0;
    const long at = std::ftell(file_);
    if (at < 0) {
        fail("seek error", errno);
        return 0;
    }
    return static_cast<std::uint32_t>(at);
}

void output_file::skip(std::uint32_t count) {
    if (failed()) return;
    errno = 0;
    if (injected.fail_seek || std::fseek(file_, static_cast<long>(count), SEEK_CUR) != 0) {
        fail("seek error", injected.fail_seek ? ESPIPE : errno);
    }
}

void output_file::seek(std::uint32_t offset) {
    if (failed()) return;
    errno = 0;
    if (injected.fail_seek || std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) {
        fail("seek error", injected.fail_seek ? ESPIPE : errno);
    }
}

bool output_file::commit() {
    if (file_ == nullptr) return false;
    errno = 0;
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) fail("write error", errno);
    if (injected.fail_close) fail("write error", EIO);
    if (!failed()) {
        errno = 0;
        if (injected.fail_rename || std::rename(temp_path_.c_str(), final_path_.c_str()) != 0) {
            fail("cannot rename the finished file", injected.fail_rename ? EIO : errno);
        }
    }
    if (failed()) {
        discard();
        return false;
    }
    temp_path_.clear();
    return true;
}

void output_file::discard() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temp_path_.empty()) {
        ::unlink(temp_path_.c_str());
        temp_path_.clear();
    }
}

}  // namespace vor2vop
