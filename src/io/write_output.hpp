// Writing a file's ranges to its final name through an output file, and
// saying what went wrong: the one way both writers put a file in place; or
// the same ranges appended in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "io/output_file.hpp"
#include "io/source_file.hpp"
#include "vor2vop/messages.hpp"

namespace vor2vop {

// What a refused existing output is told; --force is the programs' way to
// ask for replacing it.
inline constexpr const char* output_exists_text = "already exists; use --force to replace it";

// What the writers of both formats return.
inline constexpr int save_ok = 0;
inline constexpr int save_failed = 1;

// One stretch of a file's bytes, in the order they are written.
using byte_range = std::span<const std::uint8_t>;

// Writes the ranges one after another to path, whole or not at all. False
// after a diagnostic on out.complain naming path (and a second naming a
// temporary that could not be removed); an existing file at path is then
// untouched.
[[nodiscard]] bool write_output(const std::string& path, std::span<const byte_range> ranges, existing_output existing,
                                message_sink& out);

// The file's bytes in memory: every range appended to bytes.
void append_ranges(std::vector<std::uint8_t>& bytes, std::span<const byte_range> ranges);

// length bytes of the source from byte from on, for byte to of the output.
struct copied_stretch {
    std::uint64_t from = 0, to = 0;
    std::size_t length = 0;
};

// Writes front to path, then copies each stretch of source (open, named
// source_path) to its place behind it, the bytes between those places zero;
// whole or not at all, as write_output. Besides its failures, those of the
// source: a read error, and a source that changed (same_file) from its
// opening until everything was copied, named as changed_while_read.
[[nodiscard]] bool write_output_copying(const std::string& path, std::span<const std::uint8_t> front,
                                        std::span<const copied_stretch> copies, const source_file& source,
                                        const std::string& source_path, existing_output existing, message_sink& out);

}  // namespace vor2vop
