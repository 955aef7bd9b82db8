// The programs' exit statuses, one vocabulary, and the one place where the
// library's results become them. The converters give 0, 1 or 2 as coreutils
// do (done, failed, a usage error); vopdump as cmp and diff do (well formed
// or the same, problems or different, trouble).
#pragma once

#include "vor2vop/results.hpp"

namespace vor2vop {

enum class exit_status : int {
    success = 0,  // converted, well formed, the same song, or the usage, help or version text shown
    failure = 1,  // a conversion failed (or its standard output); a file has problems, or the songs differ
    trouble = 2,  // a usage error; for vopdump also a file not read, memory running out, standard output lost
};

// What main returns for status.
constexpr int exit_code(exit_status status) { return static_cast<int>(status); }

inline exit_status exit_status_of(const conversion_result& result) {
    return result.converted() ? exit_status::success : exit_status::failure;
}

constexpr exit_status exit_status_of(inspection_result result) {
    return result == inspection_result::well_formed ? exit_status::success : exit_status::failure;
}

constexpr exit_status exit_status_of(comparison_result result) {
    switch (result) {
    case comparison_result::same_song: return exit_status::success;
    case comparison_result::different: return exit_status::failure;
    case comparison_result::out_of_memory: break;
    }
    return exit_status::trouble;
}

}  // namespace vor2vop
