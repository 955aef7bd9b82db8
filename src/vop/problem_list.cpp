#include "vop/problem_list.hpp"

namespace vor2vop {

void expect_zero(problem_list& problems, const file_block& block, std::size_t from, std::size_t to,
                 const std::string& what) {
    for (std::size_t k = from; k < to; ++k) {
        if (block.bytes[k] != 0) {
            problems.error(block.offset(k), what + " at byte " + std::to_string(block.offset(k)) + " is " +
                                                std::to_string(block.bytes[k]) + "; it must be zero");
            return;
        }
    }
}

}  // namespace vor2vop
