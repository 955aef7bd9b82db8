/*
 * Both name builders rely on find_extension_dot, so they agree on what counts as an extension.
 */
#include "convert/file_names.hpp"

namespace vor2vop {

std::size_t find_extension_dot(const std::string& name) {
    const std::size_t separator = name.find_last_of('/');
    const std::size_t component = separator == std::string::npos ? 0 : separator + 1;
    const std::size_t dot = name.find_last_of('.');
    // A dot that opens the last component doesn't count: in "d/.x" component and dot are both 2,
    // below 3, so the result is 0.
    if (dot == std::string::npos || dot < component + 1) return 0;
    return dot;
}

std::string with_default_extension(const std::string& argument, std::string_view extension) {
    return find_extension_dot(argument) == 0 ? argument + std::string(extension) : argument;
}

std::string with_extension(const std::string& name, std::string_view extension) {
    const std::size_t dot = find_extension_dot(name);
    return (dot == 0 ? name : name.substr(0, dot)) + std::string(extension);
}

}  // namespace vor2vop
