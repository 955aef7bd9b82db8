#include <filesystem>
#include <system_error>

#include <windows.h>

#include "io/path_queries.hpp"
#include "io/windows_text.hpp"

namespace vor2vop {

bool names_same_file(const std::string& a, const std::string& b) {
    // A path made from a narrow string would be read in the ANSI code page.
    std::error_code unknown;
    return std::filesystem::equivalent(std::filesystem::path(windows_path(a)), std::filesystem::path(windows_path(b)),
                                       unknown);
}

bool name_taken(const std::string& path) {
    return ::GetFileAttributesW(windows_path(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace vor2vop
