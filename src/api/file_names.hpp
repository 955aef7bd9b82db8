// The source and output names that the driver builds from its argument.
#pragma once

#include <cstddef>
#include <string>

namespace vor2vop {

// The index of the last '.' at index 1 or more of the path's last component
// (counted in the whole name), or 0 when there is none.
std::size_t find_extension_dot(const std::string& name);

// The argument, with ".VOR" appended when it has no extension dot.
std::string complete_source_name(const std::string& argument);

// The completed source name cut at its extension dot, then ".VOP".
std::string derive_output_name(const std::string& source_name);

}  // namespace vor2vop
