/*
 * Loads a file piece by piece into a zeroed buffer sized when it is opened: read_except fills in
 * the gaps between the stretches left out, and fill puts bytes at the same offset in memory as in
 * the file.
 */
#include "io/partial_file.hpp"

#include <algorithm>

#include "io/whole_file.hpp"

namespace vor2vop {

bool partial_file::open(const std::string& path, std::size_t limit, message_sink& out) {
    const std::optional<std::int32_t> size = open_to_read(source_, path, limit, out);
    if (!size) return false;
    // Its pages not brought in at once: those of what is left out are never
    // touched.
    if (!buffer_.allocate(static_cast<std::size_t>(*size), false)) {
        out.complain(path, no_memory_for(static_cast<std::uint64_t>(*size)));
        return false;
    }
    size_ = static_cast<std::size_t>(*size);
    return true;
}

bool partial_file::fill(byte_stretch stretch) {
    const std::span<std::uint8_t> into = buffer_.span().subspan(stretch.begin, stretch.size());
    // Fewer bytes than the stretch holds, as when the file has shrunk since open, count as failure
    // just as -1 does.
    return source_.read_at(stretch.begin, into) == static_cast<std::int64_t>(into.size());
}

bool partial_file::read_except(std::size_t from, std::span<const byte_stretch> left_out) {
    std::size_t at = from;
    for (const byte_stretch& skipped : left_out) {
        // With size_ 100, from 10 and one stretch 40 to 60, this reads 10 to 40 and the return
        // below 60 to 100.
        if (skipped.begin > at && !fill({at, std::min(skipped.begin, size_)})) return false;
        at = std::max(at, skipped.end);
    }
    return at >= size_ || fill({at, size_});
}

}  // namespace vor2vop
