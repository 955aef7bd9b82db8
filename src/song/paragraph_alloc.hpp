// Allocating the song's buffers: in whole paragraphs, zero-filled, and cut
// from one region where a pass knows beforehand what it will need. The
// memory comes from io/pages.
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

// byte_count / 16 + 1 paragraphs (the division truncates), every byte zero,
// a buffer of its own. Returns an absent buffer when the memory can't be had
// or the count is negative.
paragraph_buffer alloc_paragraphs(std::int32_t byte_count);

// One zero-filled block whose pages are all brought into memory by one call,
// so that filling the buffers cut from it takes no page fault per page. The
// buffers hold the block with the region: it goes back, in one step, when the
// region and every buffer cut from it are gone.
class paragraph_region {
public:
    paragraph_region() = default;
    paragraph_region(paragraph_region&& other) noexcept;
    ~paragraph_region();
    paragraph_region(const paragraph_region&) = delete;
    paragraph_region& operator=(const paragraph_region&) = delete;
    paragraph_region& operator=(paragraph_region&&) = delete;

    // Allocates `bytes` bytes, all zero. False, leaving the region empty, when
    // they can't be had, when `bytes` is 0, when the region holds memory
    // already, or when regions do not back buffers in this build.
    bool reserve(std::size_t bytes);
    bool reserved() const { return block_ != nullptr; }
    // How many bytes are left to hand out.
    std::size_t room() const { return size_ - used_; }
    // As alloc_paragraphs, but cut from the block while it has room left for
    // the buffer; a buffer of its own otherwise.
    paragraph_buffer alloc(std::int32_t byte_count);

private:
    paragraph_block* block_ = nullptr;
    std::uint8_t* base_ = nullptr;
    std::size_t size_ = 0;
    std::size_t used_ = 0;
};

// A region reserved for the buffers of every sample s's records name, for the
// pass that reads them to allocate them from. Where it can't be had, each
// buffer is allocated on its own, and a shortage shows when one of them is
// requested.
paragraph_region reserve_sample_memory(const song& s);

}  // namespace vor2vop
