// Buffers of whole 16-byte paragraphs, zero-filled, as the song holds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "vor2vop/export.hpp"
#include "vor2vop/paragraph.hpp"

namespace vor2vop {

// The block that buffers cut from one region share (a loaded song's samples):
// the library's own, and opaque here.
class paragraph_block;

// Gives a buffer back to the allocator it came from. A buffer cut from a
// block lets go of the block instead, which goes back whole with the last of
// its buffers.
struct paragraph_release {
    paragraph_block* block = nullptr;
    VOR2VOP_EXPORT void operator()(std::uint8_t* bytes) const;
};

// An owned, zero-filled buffer of whole paragraphs; empty when absent.
struct paragraph_buffer {
    std::unique_ptr<std::uint8_t[], paragraph_release> bytes;
    std::size_t capacity = 0;

    explicit operator bool() const { return bytes != nullptr; }
    std::span<std::uint8_t> span() { return {bytes.get(), capacity}; }
    std::span<const std::uint8_t> span() const { return {bytes.get(), capacity}; }
};

}  // namespace vor2vop
