// Positions in a VOP file held in memory: the bound check that every read
// goes through, a block of the file that knows where it begins (so checks
// over the block report offsets in the file), and a paragraph as messages
// name it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/diagnostics.hpp"
#include "vor2vop/paragraph.hpp"

namespace vor2vop {

// Whether bytes [offset, offset + n) lie inside a range of size bytes;
// written so that it cannot wrap.
inline bool fits(std::size_t size, std::size_t offset, std::size_t n) { return offset <= size && n <= size - offset; }

struct file_block {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;  // where bytes[0] lies in the file

    std::size_t offset(std::size_t k) const { return at + k; }
    std::size_t end() const { return at + bytes.size(); }
};

// "paragraph P (byte B)".
inline std::string paragraph_text(std::uint32_t para) { return diagnostics::paragraph(para, byte_of(para)); }

}  // namespace vor2vop
