// Memory from the system for what files are read into and for the song's
// buffers: zero-filled blocks, whose pages can be brought in at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace vor2vop {

// `bytes` zero bytes (at least one), or null when they can't be had. Memory
// fresh from the system is zero already and left untouched; only memory the
// allocator reuses is cleared. Given back with release_zeroed.
std::uint8_t* allocate_zeroed(std::size_t bytes);
void release_zeroed(std::uint8_t* bytes) noexcept;

// Brings the whole pages of `bytes` into memory in one call, far cheaper than
// a fault per page on first touch. Pages already present cost next to
// nothing. Where the system has no such call, or it fails, the pages come one
// fault at a time as they are touched.
void bring_in_pages(std::span<std::uint8_t> bytes);

// An owned block of zero bytes, empty until allocated.
class zeroed_block {
public:
    // False, leaving the block empty, when the memory can't be had. With
    // bring_in, its pages come in at once (bring_in_pages): for a block that
    // is about to be filled whole.
    bool allocate(std::size_t size, bool bring_in);

    explicit operator bool() const { return bytes_ != nullptr; }
    std::span<std::uint8_t> span() { return {bytes_.get(), size_}; }
    std::span<const std::uint8_t> span() const { return {bytes_.get(), size_}; }

private:
    struct release {
        void operator()(std::uint8_t* bytes) const noexcept { release_zeroed(bytes); }
    };
    std::unique_ptr<std::uint8_t[], release> bytes_;
    std::size_t size_ = 0;
};

}  // namespace vor2vop
