#include "song/paragraph_buffer.hpp"

#include <cstdlib>

#include "io/fault_seams.hpp"

namespace vor2vop {

void paragraph_release::operator()(std::uint8_t* bytes) const { std::free(bytes); }

paragraph_buffer alloc_paragraphs(std::int32_t byte_count) {
    if (byte_count < 0) return {};
    if (!seams::allocation_allowed(byte_count)) return {};
    const std::size_t capacity =
        (static_cast<std::size_t>(byte_count) / paragraph_bytes + 1) * paragraph_bytes;
    paragraph_buffer buffer;
    // calloc knows when memory fresh from the system is zero already and
    // leaves it untouched, so the pages of a large sample are first touched
    // by the read that fills them, not cleared beforehand.
    buffer.bytes.reset(static_cast<std::uint8_t*>(std::calloc(capacity, 1)));
    if (!buffer.bytes) return {};
    buffer.capacity = capacity;
    return buffer;
}

}  // namespace vor2vop
