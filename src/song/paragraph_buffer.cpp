#include "song/paragraph_buffer.hpp"

#include <new>

namespace vor2vop {

namespace {
allocation_gate current_gate = nullptr;
}

void set_allocation_gate(allocation_gate gate) { current_gate = gate; }

paragraph_buffer alloc_paragraphs(std::int32_t byte_count) {
    if (byte_count < 0) return {};
    if (current_gate != nullptr && !current_gate(byte_count)) return {};
    const std::size_t capacity =
        (static_cast<std::size_t>(byte_count) / paragraph_bytes + 1) * paragraph_bytes;
    paragraph_buffer buffer;
    buffer.bytes.reset(new (std::nothrow) std::uint8_t[capacity]());
    if (!buffer.bytes) return {};
    buffer.capacity = capacity;
    return buffer;
}

}  // namespace vor2vop
