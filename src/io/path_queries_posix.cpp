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

}  // namespace vor2vop
