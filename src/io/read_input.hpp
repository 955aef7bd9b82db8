// Reading a whole input file into memory, bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vor2vop/messages.hpp"

namespace vor2vop {

// The first limit bytes of the file at path (all of it when shorter), or
// nothing after a diagnostic on out.complain when it cannot be read.
std::optional<std::vector<std::uint8_t>> read_input(const std::string& path, std::size_t limit, message_sink& out);

}  // namespace vor2vop
