#include "io/pages.hpp"

#include <algorithm>
#include <cstdlib>

namespace vor2vop {

std::uint8_t* allocate_zeroed(std::size_t bytes) {
    // calloc knows when memory fresh from the system is zero already and
    // leaves it untouched instead of clearing it.
    return static_cast<std::uint8_t*>(std::calloc(std::max<std::size_t>(bytes, 1), 1));
}

void release_zeroed(std::uint8_t* bytes) noexcept { std::free(bytes); }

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
