/*
 * Serves reads at an offset from the caller's bytes or from the file, as from_memory_ says, both
 * giving a short count at the end.
 */
#include "io/positional_source.hpp"

#include <algorithm>

namespace vor2vop {

std::int64_t positional_source::read_at(std::uint64_t at, std::span<std::uint8_t> into) {
    if (from_memory_) {
        if (at >= bytes_.size()) return 0;
        // With 10 bytes held, asking for 8 at offset 6 copies 4.
        const std::span<const std::uint8_t> there = bytes_.subspan(static_cast<std::size_t>(at));
        const std::size_t n = std::min(into.size(), there.size());
        std::copy_n(there.begin(), n, into.begin());
        return static_cast<std::int64_t>(n);
    }
    return file_.read_at(at, into);
}

}  // namespace vor2vop
