#include "io/pages.hpp"

namespace vor2vop {

// Windows brings a page in at its first touch; it has no call that would
// save those faults for memory the C library's allocator hands out.
void bring_in_pages(std::span<std::uint8_t> bytes) { static_cast<void>(bytes); }

}  // namespace vor2vop
