// Writing a file's ranges to its final name through an output file, and
// saying what went wrong: the one way both writers put a file in place.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "vor2vop/messages.hpp"
#include "writer/output_file.hpp"

namespace vor2vop {

// What a refused existing output is told; --force is the programs' way to
// ask for replacing it.
inline constexpr const char* output_exists_text = "already exists; use --force to replace it";

// Writes the ranges one after another to path, whole or not at all. False
// after a diagnostic on out.complain naming path (and a second naming a
// temporary that could not be removed); an existing file at path is then
// untouched.
[[nodiscard]] bool write_output(const std::string& path, std::span<const std::span<const std::uint8_t>> ranges,
                                existing_output existing, message_sink& out);

}  // namespace vor2vop
