// Buffers of whole 16-byte paragraphs, zero-filled, as the song holds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "vor2vop/export.hpp"
#include "vor2vop/paragraph.hpp"

namespace vor2vop {

// Gives a buffer back to the C allocator it came from; a buffer cut from the
// song's sample region goes back with the whole region instead.
struct paragraph_release {
    bool from_region = false;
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
