// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes. Header-only and free of any test framework, so
// that the tests, the fuzz targets and the benchmarks share it.
#pragma once

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#if defined(_WIN32)
#include <process.h>
#endif
#include <stdlib.h>

namespace vor2vop::testing {

class scratch_dir {
public:
    // The folder's name begins with prefix; mkdtemp makes the rest unique.
    explicit scratch_dir(const std::string& prefix = "vor2vop-test-",
                         const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
#if defined(_WIN32)
        // No mkdtemp: a name tried until one is free.
        static unsigned counter = 0;
        for (unsigned attempt = 0;; ++attempt) {
            const std::filesystem::path name =
                parent / (prefix + std::to_string(::_getpid()) + "-" + std::to_string(counter++));
            std::error_code error;
            if (std::filesystem::create_directory(name, error)) {
                path_ = name;
                break;
            }
            if (error || attempt > 1000) {
                throw std::system_error(error, "cannot create a scratch folder " + name.string());
            }
        }
#else
        std::string name = (parent / (prefix + "XXXXXX")).string();
        if (::mkdtemp(name.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "cannot create a scratch folder " + name);
        }
        path_ = name;
#endif
        // As a folder made with the usual umask: others may look in, as the
        // tests that run as an ordinary user need.
        std::filesystem::permissions(path_, static_cast<std::filesystem::perms>(0755));
    }
    ~scratch_dir() {
        namespace fs = std::filesystem;
        std::error_code ignored;
        // Give back permissions that a test may have taken away, so removal works.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
             it.increment(ignored)) {
            if (!it->is_symlink(ignored))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        fs::remove_all(path_, ignored);
    }
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    // Names of everything in the folder, sorted.
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

}  // namespace vor2vop::testing
