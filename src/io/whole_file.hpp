// Reading a whole file into memory, bounded, in a buffer sized first: to the
// file's own size where it has one, growing only for a pipe or the like. For
// inputs read at once rather than pass by pass (a VOP file to check or to
// turn back).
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

// Which files a whole read takes.
enum class readable_files {
    regular,  // anything else (a FIFO, a device, a folder) is refused at once
    any,      // also a pipe or a FIFO, read to its end (waiting for a writer, as cat does)
};

// The first limit bytes of the file at path, all of it when shorter; or null
// after a diagnostic on out.complain naming path: it can't be opened, is not
// a regular file (where only those are read), memory runs out, or a read
// fails.
std::unique_ptr<file_in_memory> read_whole_file(const std::string& path, std::size_t limit, message_sink& out,
                                                readable_files which = readable_files::regular);

// The opening that the read of a file but for stretches shares (regular files
// only): path opened as file, and how many of its bytes to read (at most
// limit and 2 GiB); or nothing after its diagnostic.
std::optional<std::int32_t> open_to_read(positional_source& file, const std::string& path, std::size_t limit,
                                         message_sink& out);
// What the readers say where memory for the file's bytes can't be had.
std::string no_memory_for(std::uint64_t size);

}  // namespace vor2vop
