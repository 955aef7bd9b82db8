/*
 * Scans a stretch of a block and files an error for a byte that isn't zero.
 */
#include "vop/problem_list.hpp"

#include "base/diagnostics.hpp"

namespace vor2vop {

void expect_zero(problem_list& problems, const file_block& block, std::size_t from, std::size_t to,
                 std::string_view what) {
    for (std::size_t k = from; k < to; ++k) {
        if (block.bytes[k] != 0) {
            problems.error(block.offset(k), diagnostics::check::not_zero(what, block.offset(k), block.bytes[k]));
            // One error per stretch is enough; a garbage-filled gap would otherwise flood the
            // list.
            return;
        }
    }
}

}  // namespace vor2vop
