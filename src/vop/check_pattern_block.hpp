// One pattern block, walked record by record: 64 row ends, records in
// ascending channel order that each carry something, a stated length that
// matches the rows (and so the packer's length for the grid they describe).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "vop/pattern_block.hpp"
#include "vop/problem_list.hpp"
#include "vor2vop/song.hpp"

namespace vor2vop {

struct pattern_walk {
    std::uint16_t stated = 0;           // the block's length field
    std::optional<std::size_t> walked;  // bytes up to its 64th row end, when it has one
};

// Walks pattern j's block within its room; nothing outside it is read.
pattern_walk check_pattern_block(const pattern_block& block, std::size_t j, problem_list& problems);

}  // namespace vor2vop
