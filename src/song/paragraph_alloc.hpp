// Allocating the song's buffers: in whole paragraphs, zero-filled, and cut
// from one region where a pass knows beforehand what it will need.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vor2vop/paragraph_buffer.hpp"
#include "vor2vop/song.hpp"

namespace vor2vop {

// Whether buffers may be cut from a region: decided by how the library itself
// is built. An AddressSanitizer build keeps every buffer its own allocation,
// so that an overrun into the next buffer is caught.
bool regions_back_buffers();

// The size of a buffer of alloc_paragraphs for byte_count bytes (not negative).
inline constexpr std::size_t paragraph_capacity(std::size_t byte_count) {
    return (byte_count / paragraph_bytes + 1) * paragraph_bytes;
}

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
    // already, or when regions do not back buffers in this build.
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

// While alive, alloc_paragraphs cuts its buffers from `region` when there is
// one, reserved and with room, and allocates each buffer on its own otherwise.
class [[nodiscard]] active_region {
public:
    explicit active_region(paragraph_region* region);
    ~active_region();
    active_region(const active_region&) = delete;
    active_region& operator=(const active_region&) = delete;

private:
    paragraph_region* previous_;
};

// Reserves the song's sample region for the buffers of every sample its
// records name, and makes it the one alloc_paragraphs cuts them from until the
// returned scope ends. Where the region can't be had, each buffer is allocated
// on its own, and a shortage shows when one of them is requested.
active_region reserve_sample_memory(song& s);

}  // namespace vor2vop
