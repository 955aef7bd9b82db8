/*
 * Answers questions about names through stat, lstat and std::filesystem, where a failed look gives
 * false or an empty string instead of an exception.
 */
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "io/path_queries.hpp"

namespace vor2vop {

bool names_same_file(const std::string& a, const std::string& b) {
    std::error_code unknown;
    return std::filesystem::equivalent(a, b, unknown);
}

bool name_taken(const std::string& path) {
    struct stat named {};
    return ::lstat(path.c_str(), &named) == 0;
}

std::string missing_folder_of(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name such as "a.vop" names no folder.
    if (folder.empty()) return {};
    std::error_code failed;
    // Other failures, such as a folder that may not be searched, don't count as missing.
    if (std::filesystem::status(folder, failed).type() != std::filesystem::file_type::not_found) return {};
    return folder.string();
}

}  // namespace vor2vop
