// One pattern block, walked record by record: 64 row ends, records in
// ascending channel order that each carry something, a stated length that
// matches the rows and the packer's length for the unpacked grid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "song/song.hpp"
#include "vopfile/problem_list.hpp"

namespace vor2vop {

struct pattern_walk {
    std::uint16_t stated = 0;            // the block's length field
    std::optional<std::size_t> walked;  // bytes up to its 64th row end, when it has one
};

// The block of pattern j begins at block_at in file. Reads nothing outside
// file and nothing past 65535 bytes of the block; grid is room to unpack it.
pattern_walk check_pattern_block(std::span<const std::uint8_t> file, std::size_t block_at, std::size_t j,
                                 cell_grid& grid, problem_list& problems);

}  // namespace vor2vop
