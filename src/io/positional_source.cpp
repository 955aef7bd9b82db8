#include "io/positional_source.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vor2vop {

std::int64_t read_file_at(const source_file& file, std::uint64_t at, std::span<std::uint8_t> into) {
    std::size_t done = 0;
    while (done < into.size()) {
        const ssize_t got = ::pread(file.fd(), into.data() + done, into.size() - done, static_cast<off_t>(at + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (got == 0) break;  // the end of the file
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

std::int64_t positional_source::read_at(std::uint64_t at, std::span<std::uint8_t> into) {
    if (from_memory_) {
        if (at >= bytes_.size()) return 0;
        const std::span<const std::uint8_t> there = bytes_.subspan(static_cast<std::size_t>(at));
        const std::size_t n = std::min(into.size(), there.size());
        std::copy_n(there.begin(), n, into.begin());
        return static_cast<std::int64_t>(n);
    }
    return read_file_at(file_, at, into);
}

}  // namespace vor2vop
