// The VOP file layout: a 64-byte header that locates every block by paragraph
// number, then the pointer tables, the order block, the instrument records,
// the pattern blocks and the sample blocks, each on a paragraph boundary.
#pragma once

#include <cstdint>

#include "format/vop_format.hpp"
#include "song/song.hpp"

namespace vor2vop {

// The three counts, each looking down from the top of its table and never
// examining entry 0, so entry 0 is always written.
std::uint16_t count_patterns(const song& s);
std::uint16_t count_instruments(const song& s);
std::uint16_t count_orders(const song& s);

}  // namespace vor2vop
