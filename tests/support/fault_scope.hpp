// The one way tests set the library's fault seams (io/fault_seams.hpp): a
// scope that turns on what it is asked for and turns everything off again
// when it goes.
#pragma once

#include <cstdint>

namespace vor2vop::testing {

class fault_scope {
public:
    fault_scope() = default;
    ~fault_scope();
    fault_scope(const fault_scope&) = delete;
    fault_scope& operator=(const fault_scope&) = delete;

    // The allocation with the given index (0 = the next one) and every one
    // after it fail as if memory had run out.
    fault_scope& fail_allocations_from(int first_failing);
    // Only the allocations of exactly byte_count bytes fail.
    fault_scope& fail_allocations_of(std::int32_t byte_count);
    // Closing an output file reports a failure.
    fault_scope& fail_close();
    // Output files are written under a named temporary, as where the
    // folder's file system has no unnamed files.
    fault_scope& refuse_unnamed_files();
};

}  // namespace vor2vop::testing
