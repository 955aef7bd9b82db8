#include "io/whole_file.hpp"

#include <algorithm>
#include <limits>

#include "base/diagnostics.hpp"
#include "io/source_file.hpp"
#include "io/system_error_text.hpp"

namespace vor2vop {

namespace {

// What a pipe's bytes are first given room for, and grown by at least.
constexpr std::size_t pipe_room = 64 * 1024;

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

// Reads from the open file to its end or to limit: first into room for `expected`
// bytes and one more, so that the end of a file of that size is seen without
// growing; beyond that the room doubles.
std::unique_ptr<file_in_memory> read_to_end(source_file& in, std::optional<std::uint64_t> expected, std::size_t limit,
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
        const std::int64_t got = in.read(free);
        if (got < 0) {
            out.complain(path, diagnostics::read_error(system_error_text(in.read_error())));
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
    source_file file;
    if (which == readable_files::regular) {
        if (!file.open(path)) {
            out.complain(path, file.not_regular() ? std::string(diagnostics::not_a_regular_file)
                                                  : diagnostics::cannot_open(system_error_text(file.error())));
            return nullptr;
        }
        return read_to_end(file, file.size(), limit, path, out);
    }
    // Opened as cat opens it: a FIFO waits here for its writer.
    if (!file.open_any(path)) {
        out.complain(path, diagnostics::cannot_open(system_error_text(file.error())));
        return nullptr;
    }
    return read_to_end(file, file.regular() ? std::optional<std::uint64_t>(file.size()) : std::nullopt, limit, path,
                       out);
}

}  // namespace vor2vop
