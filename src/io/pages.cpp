#include "io/pages.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace vor2vop {

std::uint8_t* allocate_zeroed(std::size_t bytes) {
    // calloc knows when memory fresh from the system is zero already and
    // leaves it untouched instead of clearing it.
    return static_cast<std::uint8_t*>(std::calloc(std::max<std::size_t>(bytes, 1), 1));
}

void release_zeroed(std::uint8_t* bytes) noexcept { std::free(bytes); }

void bring_in_pages(std::span<std::uint8_t> bytes) {
#if defined(MADV_POPULATE_WRITE)
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto at = reinterpret_cast<std::uintptr_t>(bytes.data());
    const std::uintptr_t first = (at + page - 1) / page * page;
    const std::uintptr_t end = (at + bytes.size()) / page * page;
    if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    static_cast<void>(bytes);
#endif
}

bool zeroed_block::allocate(std::size_t size, bool bring_in) {
    bytes_.reset(allocate_zeroed(size));
    if (!bytes_) {
        size_ = 0;
        return false;
    }
    size_ = size;
    if (bring_in) bring_in_pages(span());
    return true;
}

}  // namespace vor2vop
