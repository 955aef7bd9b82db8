/*
 * Files one error at the first nonzero byte and stops, so a garbled gap gives one finding; an
 * empty range gives none.
 */
#include "vopfile/problem_list.hpp"

namespace vor2vop {

void expect_zero(problem_list& problems, std::span<const std::uint8_t> bytes, std::size_t from, std::size_t to,
                 const std::string& what) {
    for (std::size_t at = from; at < to; ++at) {
        if (bytes[at] != 0) {
            problems.error(at, what + " at byte " + std::to_string(at) + " is " + std::to_string(bytes[at]) +
                                   "; it must be zero");
            return;
        }
    }
}

}  // namespace vor2vop
