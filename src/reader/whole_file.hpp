// Reading a whole file into memory, bounded: for inputs read at once rather
// than pass by pass (a VOP file on its way back).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vor2vop/messages.hpp"

namespace vor2vop {

// The first limit bytes of the file at path (all of it when shorter), or
// nothing after a diagnostic on out.complain naming path: it can't be
// opened, is not a regular file (refused without waiting on it), or a read
// fails.
std::optional<std::vector<std::uint8_t>> read_whole_file(const std::string& path, std::size_t limit, message_sink& out);

}  // namespace vor2vop
