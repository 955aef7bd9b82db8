// Collects the checker's findings; shared by the files of the checker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vop/check_vop.hpp"
#include "vop/file_block.hpp"

namespace vor2vop {

struct problem_list {
    std::vector<vop_problem> items;

    void error(std::size_t offset, std::string what) { items.push_back({offset, std::move(what), false}); }
    void warning(std::size_t offset, std::string what) { items.push_back({offset, std::move(what), true}); }
};

// Reports the first byte of [from, to) of the block that is not zero, if
// any, as "<what> at byte N is X; it must be zero", N its offset in the file.
// The range must lie inside the block.
void expect_zero(problem_list& problems, const file_block& block, std::size_t from, std::size_t to,
                 std::string_view what);

}  // namespace vor2vop
