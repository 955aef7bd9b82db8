#include "io/whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "base/diagnostics.hpp"
#include "io/source_file.hpp"
#include "io/system_error_text.hpp"

namespace vor2vop {

namespace {

// What a pipe's bytes are first given room for, and grown by at least.
constexpr std::size_t pipe_room = 64 * 1024;

// A descriptor opened here, closed when it goes.
class open_descriptor {
public:
    explicit open_descriptor(int fd) : fd_(fd) {}
    open_descriptor(const open_descriptor&) = delete;
    open_descriptor& operator=(const open_descriptor&) = delete;
    ~open_descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const { return fd_; }

private:
    int fd_;
};

// Room for `room` bytes in all, the bytes read so far kept; false when the
// memory can't be had. A room about to be filled whole has its pages brought
// in at once.
bool make_room(file_in_memory& file, std::size_t room, bool filled_whole) {
    zeroed_block bigger;
    if (!bigger.allocate(room, filled_whole)) return false;
    std::copy_n(file.buffer.span().begin(), file.size, bigger.span().begin());
    file.buffer = std::move(bigger);
    return true;
}

// Reads from fd to its end or to limit: first into room for `expected`
// bytes and one more, so that the end of a file of that size is seen without
// growing; beyond that the room doubles.
std::unique_ptr<file_in_memory> read_to_end(int fd, std::optional<std::uint64_t> expected, std::size_t limit,
                                            const std::string& path, message_sink& out) {
    auto file = std::make_unique<file_in_memory>();
    const std::uint64_t first = expected ? *expected + 1 : pipe_room;
    std::size_t room = static_cast<std::size_t>(std::min<std::uint64_t>(first, limit));
    for (;;) {
        const std::size_t capacity = file->buffer ? file->buffer.span().size() : 0;
        if (file->size == capacity) {
            if (capacity >= limit) break;
            if (!make_room(*file, room, expected.has_value())) {
                out.complain(path, no_memory_for(expected ? std::min<std::uint64_t>(*expected, limit) : room));
                return nullptr;
            }
            room = room > limit / 2 ? limit : std::max(room * 2, pipe_room);
        }
        const std::span<std::uint8_t> free = file->buffer.span().subspan(file->size);
        const ssize_t got = ::read(fd, free.data(), free.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            out.complain(path, diagnostics::read_error(system_error_text(errno)));
            return nullptr;
        }
        if (got == 0) break;
        file->size += static_cast<std::size_t>(got);
    }
    return file;
}

}  // namespace

std::optional<std::int32_t> open_to_read(positional_source& file, const std::string& path, std::size_t limit,
                                         message_sink& out) {
    if (!file.open(path)) {
        out.complain(path, file.file().not_regular()
                               ? std::string(diagnostics::not_a_regular_file)
                               : diagnostics::cannot_open(system_error_text(file.file().error())));
        return std::nullopt;
    }
    const std::uint64_t largest = std::min<std::uint64_t>(limit, std::numeric_limits<std::int32_t>::max() - 1);
    return static_cast<std::int32_t>(std::min<std::uint64_t>(file.size(), largest));
}

std::string no_memory_for(std::uint64_t size) { return diagnostics::no_memory_for_file(size); }

std::unique_ptr<file_in_memory> read_whole_file(const std::string& path, std::size_t limit, message_sink& out,
                                                readable_files which) {
    if (which == readable_files::regular) {
        source_file file;
        if (!file.open(path)) {
            out.complain(path, file.not_regular() ? std::string(diagnostics::not_a_regular_file)
                                                  : diagnostics::cannot_open(system_error_text(file.error())));
            return nullptr;
        }
        return read_to_end(file.fd(), file.size(), limit, path, out);
    }
    // Opened as cat opens it: a FIFO waits here for its writer.
    const open_descriptor file(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
    if (file.fd() < 0) {
        out.complain(path, diagnostics::cannot_open(system_error_text(errno)));
        return nullptr;
    }
    struct stat opened {};
    std::optional<std::uint64_t> size;
    if (::fstat(file.fd(), &opened) == 0 && S_ISREG(opened.st_mode)) size = static_cast<std::uint64_t>(opened.st_size);
    return read_to_end(file.fd(), size, limit, path, out);
}

}  // namespace vor2vop
