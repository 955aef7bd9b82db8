// One pattern block, walked record by record: 64 row ends, records in
// ascending channel order that each carry something, a stated length that
// matches the rows (and so the packer's length for the grid they describe).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "vop/file_block.hpp"
#include "vop/problem_list.hpp"
#include "vor2vop/song.hpp"

namespace vor2vop {

struct pattern_walk {
    std::uint16_t stated = 0;           // the block's length field
    std::optional<std::size_t> walked;  // bytes up to its 64th row end, when it has one
};

// block holds the bytes of pattern j's block from its start to the end of
// the file or to 65535 bytes, whichever comes first; nothing outside it is
// read.
pattern_walk check_pattern_block(const file_block& block, std::size_t j, problem_list& problems);

}  // namespace vor2vop
