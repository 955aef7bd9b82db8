/*
 * Finds the dot where a path's extension begins, and from it completes a source name or derives
 * the output name.
 */
#include "api/file_names.hpp"

namespace vor2vop {

std::size_t find_extension_dot(const std::string& name) {
    const std::size_t separator = name.find_last_of('/');
    const std::size_t component = separator == std::string::npos ? 0 : separator + 1;
    const std::size_t dot = name.find_last_of('.');
    // In "a.b/.x" the component begins at 4 and so does its dot; 4 is below 5, so there is no
    // extension.
    if (dot == std::string::npos || dot < component + 1) return 0;
    return dot;
}

std::string complete_source_name(const std::string& argument) {
    return find_extension_dot(argument) == 0 ? argument + ".VOR" : argument;
}

std::string derive_output_name(const std::string& source_name) {
    const std::size_t dot = find_extension_dot(source_name);
    return (dot == 0 ? source_name : source_name.substr(0, dot)) + ".VOP";
}

}  // namespace vor2vop
