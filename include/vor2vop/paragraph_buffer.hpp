// Buffers allocated in whole 16-byte paragraphs, zero-filled, and the region
// that can back many of them at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "vor2vop/paragraph.hpp"

namespace vor2vop {

// Whether buffers may be cut from a shared region. An AddressSanitizer build
// keeps every buffer its own allocation, so that an overrun into the next
// buffer is caught.
#if defined(__SANITIZE_ADDRESS__)
#define VOR2VOP_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VOR2VOP_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(VOR2VOP_ADDRESS_SANITIZER)
inline constexpr bool regions_back_buffers = false;
#else
inline constexpr bool regions_back_buffers = true;
#endif
#undef VOR2VOP_ADDRESS_SANITIZER

// The size of a buffer of alloc_paragraphs for byte_count bytes (not negative).
inline constexpr std::size_t paragraph_capacity(std::size_t byte_count) {
    return (byte_count / paragraph_bytes + 1) * paragraph_bytes;
}

// Gives a buffer of alloc_paragraphs back to the C allocator it came from; a
// buffer cut from a region goes back with the whole region instead.
struct paragraph_release {
    bool from_region = false;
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
// While a region is active, the buffer is cut from it when it has room left.
paragraph_buffer alloc_paragraphs(std::int32_t byte_count);

// One zero-filled block whose pages are all brought into memory by one call,
// so that filling the buffers cut from it takes no page fault per page. Its
// buffers are released with it, in one step; it must outlive them.
class paragraph_region {
public:
    paragraph_region() = default;
    ~paragraph_region();
    paragraph_region(const paragraph_region&) = delete;
    paragraph_region& operator=(const paragraph_region&) = delete;

    // Allocates `bytes` bytes, all zero. False, leaving the region empty, when
    // they can't be had, when `bytes` is 0, when the region holds memory
    // already, or when regions_back_buffers is false.
    bool reserve(std::size_t bytes);
    bool reserved() const { return base_ != nullptr; }
    // How many bytes are left to hand out.
    std::size_t room() const { return size_ - used_; }
    // The next `capacity` bytes (a whole number of paragraphs), or nullptr
    // when fewer are left.
    std::uint8_t* take(std::size_t capacity);

private:
    std::uint8_t* base_ = nullptr;
    std::size_t size_ = 0;
    std::size_t used_ = 0;
};

// While alive, alloc_paragraphs cuts its buffers from `region` when the region
// is reserved and has room, and allocates each buffer on its own otherwise.
class [[nodiscard]] active_region {
public:
    explicit active_region(paragraph_region& region);
    ~active_region();
    active_region(const active_region&) = delete;
    active_region& operator=(const active_region&) = delete;

private:
    paragraph_region* previous_;
};

}  // namespace vor2vop
