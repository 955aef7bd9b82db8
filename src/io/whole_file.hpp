// Reading a whole file into memory, bounded: for inputs read at once rather
// than pass by pass (a VOP file on its way back).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "io/pages.hpp"
#include "io/positional_source.hpp"
#include "vor2vop/messages.hpp"

namespace vor2vop {

struct file_in_memory {
    zeroed_block buffer;
    std::size_t size = 0;

    std::span<const std::uint8_t> bytes() const { return buffer.span().first(size); }
};

// The first limit bytes (at most 2 GiB) of the file at path, all of it when
// shorter; or null after a diagnostic on out.complain naming path: it can't
// be opened, is not a regular file (refused without waiting on it), memory
// runs out, or a read fails.
std::unique_ptr<file_in_memory> read_whole_file(const std::string& path, std::size_t limit, message_sink& out);

// The opening both readers into memory share: path opened as file, and how
// many of its bytes to read (as read_whole_file counts them); or nothing
// after its diagnostic.
std::optional<std::int32_t> open_to_read(positional_source& file, const std::string& path, std::size_t limit,
                                         message_sink& out);
// What the readers say where memory for the file's bytes can't be had.
std::string no_memory_for(std::int32_t size);

}  // namespace vor2vop
