/*
 * Reads the start of a file into a vector in one positional read, up to a limit, and reports a
 * failed open or read on the sink before returning nothing.
 */
#include "reader/whole_file.hpp"

#include <algorithm>
#include <cerrno>

#include "io/system_error_text.hpp"
#include "reader/positional_source.hpp"

namespace vor2vop {

std::optional<std::vector<std::uint8_t>> read_whole_file(const std::string& path, std::size_t limit,
                                                         message_sink& out) {
    positional_source file;
    if (!file.open(path)) {
        out.complain(path, file.file().not_regular() ? std::string(not_a_regular_file)
                                                     : "cannot open: " + system_error_text(file.file().error()));
        return std::nullopt;
    }
    // The smaller value is chosen in 64 bits before narrowing, so a huge file size cannot wrap. A
    // file of 5000 bytes with a limit of 4096 gives a vector of 4096, with no message about the
    // rest.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), limit)));
    errno = 0;
    const std::int64_t got = file.read_at(0, bytes);
    if (got < 0) {
        out.complain(path, "read error: " + system_error_text(errno != 0 ? errno : EIO));
        return std::nullopt;
    }
    // A file cut short since it was opened is read as it is now.
    bytes.resize(static_cast<std::size_t>(got));
    return bytes;
}

}  // namespace vor2vop
