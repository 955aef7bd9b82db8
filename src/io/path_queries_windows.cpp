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

std::string missing_folder_of(const std::string& path) {
    // Made from the wide path: a narrow one would be read in the ANSI code page.
    const std::filesystem::path folder = std::filesystem::path(wide_from_utf8(path)).parent_path();
    if (folder.empty()) return {};
    std::error_code failed;
    const std::filesystem::path asked(windows_path(utf8_from_wide(folder.native())));
    if (std::filesystem::status(asked, failed).type() != std::filesystem::file_type::not_found) return {};
    return utf8_from_wide(folder.native());
}

}  // namespace vor2vop
