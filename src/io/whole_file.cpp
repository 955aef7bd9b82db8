#include "io/whole_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>

#include "io/system_error_text.hpp"

namespace vor2vop {

std::optional<std::int32_t> open_to_read(positional_source& file, const std::string& path, std::size_t limit,
                                         message_sink& out) {
    if (!file.open(path)) {
        out.complain(path, file.file().not_regular() ? std::string(not_a_regular_file)
                                                     : "cannot open: " + system_error_text(file.file().error()));
        return std::nullopt;
    }
    const std::uint64_t largest = std::min<std::uint64_t>(limit, std::numeric_limits<std::int32_t>::max() - 1);
    return static_cast<std::int32_t>(std::min<std::uint64_t>(file.size(), largest));
}

std::string no_memory_for(std::int32_t size) {
    return "out of memory for the " + std::to_string(size) + " bytes of the file";
}

std::unique_ptr<file_in_memory> read_whole_file(const std::string& path, std::size_t limit, message_sink& out) {
    positional_source file;
    const std::optional<std::int32_t> opened = open_to_read(file, path, limit, out);
    if (!opened) return nullptr;
    const std::int32_t size = *opened;
    auto in_memory = std::make_unique<file_in_memory>();
    // Its pages brought in at once: far cheaper than a fault per page as the read fills them.
    if (!in_memory->buffer.allocate(static_cast<std::size_t>(size), true)) {
        out.complain(path, no_memory_for(size));
        return nullptr;
    }
    errno = 0;
    const std::int64_t got = file.read_at(0, in_memory->buffer.span().first(static_cast<std::size_t>(size)));
    if (got < 0) {
        out.complain(path, "read error: " + system_error_text(errno != 0 ? errno : EIO));
        return nullptr;
    }
    // A file cut short since it was opened is read as it is now.
    in_memory->size = static_cast<std::size_t>(got);
    return in_memory;
}

}  // namespace vor2vop
