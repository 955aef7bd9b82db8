// Buffers allocated in whole 16-byte paragraphs, zero-filled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace vor2vop {

inline constexpr std::size_t paragraph_bytes = 16;

// Gives a buffer of alloc_paragraphs back to the C allocator it came from.
struct paragraph_release {
    void operator()(std::uint8_t* bytes) const;
};

// An owned, zero-filled buffer of whole paragraphs; empty when absent.
struct paragraph_buffer {
    std::unique_ptr<std::uint8_t[], paragraph_release> bytes;
    std::size_t capacity = 0;

    explicit operator bool() const { return bytes != nullptr; }
    std::span<std::uint8_t> span() { return {bytes.get(), capacity}; }
    std::span<const std::uint8_t> span() const { return {bytes.get(), capacity}; }
};

// byte_count / 16 + 1 paragraphs (the division truncates), every byte zero.
// Returns an absent buffer when the memory can't be had or the count is negative.
paragraph_buffer alloc_paragraphs(std::int32_t byte_count);

}  // namespace vor2vop
