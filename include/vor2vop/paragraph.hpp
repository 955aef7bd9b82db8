// Paragraphs of 16 bytes: both file formats place their blocks by paragraph
// number (paragraph P begins at byte 16 * P), and the song's buffers are
// allocated in whole paragraphs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vor2vop {

inline constexpr std::size_t paragraph_bytes = 16;

// The byte at which paragraph para begins.
constexpr std::size_t byte_of(std::uint32_t para) { return std::size_t{para} * paragraph_bytes; }

// How many paragraphs bytes take, the last one perhaps in part: the first
// paragraph at or after byte offset bytes. Divides before it adds, so that no
// value, however near the top, makes it wrap.
constexpr std::size_t paragraphs_for(std::size_t bytes) {
    return bytes / paragraph_bytes + (bytes % paragraph_bytes != 0 ? 1 : 0);
}

}  // namespace vor2vop
