// Paragraphs of 16 bytes: both file formats place their blocks by paragraph
// number (paragraph P begins at byte 16 * P), and the song's buffers are
// allocated in whole paragraphs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

namespace vor2vop {

inline constexpr std::size_t paragraph_bytes = 16;

// The byte at which paragraph para begins.
constexpr std::size_t byte_of(std::uint32_t para) { return std::size_t{para} * paragraph_bytes; }

// The paragraph in which byte lies.
constexpr std::size_t paragraph_of(std::size_t byte) { return byte / paragraph_bytes; }

// How many paragraphs bytes take, the last one perhaps in part: the first
// paragraph at or after byte offset bytes. Divides before it adds, so it is
// exact for every value.
constexpr std::size_t paragraphs_for(std::size_t bytes) {
    return bytes / paragraph_bytes + (bytes % paragraph_bytes != 0 ? 1 : 0);
}

// The first paragraph boundary at or after byte, as a byte offset; nothing
// when that boundary lies past the largest std::size_t.
constexpr std::optional<std::size_t> round_up_to_paragraph(std::size_t byte) {
    const std::size_t past = byte % paragraph_bytes;
    if (past == 0) return byte;
    const std::size_t filler = paragraph_bytes - past;
    if (byte > std::numeric_limits<std::size_t>::max() - filler) return std::nullopt;
    return byte + filler;
}

}  // namespace vor2vop
