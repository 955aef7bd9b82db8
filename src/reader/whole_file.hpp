// Reading a whole file into memory, bounded: for inputs read at once rather
// than pass by pass (a VOP file on its way back).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "song/paragraph_alloc.hpp"
#include "vor2vop/messages.hpp"

namespace vor2vop {

struct file_in_memory {
    paragraph_region region;  // backs buffer where it could be had; declared first, so it goes last
    paragraph_buffer buffer;
    std::size_t size = 0;

    std::span<const std::uint8_t> bytes() const { return buffer.span().first(size); }
};

// The first limit bytes (at most 2 GiB) of the file at path, all of it when
// shorter; or null after a diagnostic on out.complain naming path: it can't
// be opened, is not a regular file (refused without waiting on it), memory
// runs out, or a read fails.
std::unique_ptr<file_in_memory> read_whole_file(const std::string& path, std::size_t limit, message_sink& out);

}  // namespace vor2vop
