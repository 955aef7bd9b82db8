// Collects the checker's findings; shared by the files of the checker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "vopfile/check_vop.hpp"

namespace vor2vop {

struct problem_list {
    std::vector<vop_problem> items;

    void error(std::size_t offset, std::string what) { items.push_back({offset, std::move(what), false}); }
    void warning(std::size_t offset, std::string what) { items.push_back({offset, std::move(what), true}); }
};

// Whether bytes [offset, offset + n) lie inside a range of size bytes;
// written so that it cannot wrap.
inline bool fits(std::size_t size, std::size_t offset, std::size_t n) {
    return offset <= size && n <= size - offset;
}

// Reports the first byte of [from, to) that is not zero, if any, as
// "<what> at byte N is X; it must be zero". The range must lie inside bytes.
void expect_zero(problem_list& problems, std::span<const std::uint8_t> bytes, std::size_t from,
                 std::size_t to, const std::string& what);

}  // namespace vor2vop
