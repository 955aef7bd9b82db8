/*
 * Reads a file through C stdio in chunks of up to 64 KiB, appending each to a vector until the
 * limit, the end or an error; the unique_ptr closes the file on every return.
 */
#include "io/read_input.hpp"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "io/system_error_text.hpp"

namespace vor2vop {

namespace {
struct file_closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
}  // namespace

std::optional<std::vector<std::uint8_t>> read_input(const std::string& path, std::size_t limit, message_sink& out) {
    errno = 0;
    std::unique_ptr<std::FILE, file_closer> file{std::fopen(path.c_str(), "rb")};
    if (!file) {
        out.complain(path, "cannot open: " + system_error_text(errno));
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    while (bytes.size() < limit) {
        errno = 0;
        // Keeps the total within limit: at 100000, the second chunk asks for 34464 bytes.
        const std::size_t want = std::min(sizeof chunk, limit - bytes.size());
        const std::size_t got = std::fread(chunk, 1, want, file.get());
        bytes.insert(bytes.end(), chunk, chunk + got);
        // A short count means the end or an error; ferror below tells which.
        if (got < want) break;
    }
    if (std::ferror(file.get())) {
        out.complain(path, "read error: " + system_error_text(errno != 0 ? errno : EIO));
        return std::nullopt;
    }
    return bytes;
}

}  // namespace vor2vop
