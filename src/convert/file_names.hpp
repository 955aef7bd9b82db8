// The source and output names that the programs build from their argument:
// vor2vop reads SOURCE.VOR and writes SOURCE.VOP, vop2vor the other way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vor2vop {

inline constexpr std::string_view vor_extension = ".VOR";
inline constexpr std::string_view vop_extension = ".VOP";

// The index of the last '.' at index 1 or more of the path's last component
// (counted in the whole name), or 0 when there is none.
std::size_t find_extension_dot(const std::string& name);

// The argument, with extension appended when it has no extension dot.
std::string with_default_extension(const std::string& argument, std::string_view extension);

// The name cut at its extension dot, then extension.
std::string with_extension(const std::string& name, std::string_view extension);

// vor2vop's names: the argument completed with ".VOR"; the output ".VOP".
inline std::string complete_source_name(const std::string& argument) {
    return with_default_extension(argument, vor_extension);
}
inline std::string derive_output_name(const std::string& source_name) {
    return with_extension(source_name, vop_extension);
}

}  // namespace vor2vop
