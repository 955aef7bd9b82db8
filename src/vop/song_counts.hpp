// The counts a VOP header gives for a song: how many patterns, instruments
// and order entries the file holds, and what each count may be.
#pragma once

#include <cstdint>

#include "vor2vop/song.hpp"

namespace vor2vop {

// Entry 0 of every table is always written, and the order list is closed by
// the one entry after its last used one, which holds no pattern.
inline constexpr std::uint32_t closing_order_entries = 1;

struct count_range {
    std::uint32_t least = 0, most = 0;
    bool holds(std::uint32_t count) const { return count >= least && count <= most; }
};
inline constexpr count_range pattern_counts{1, pattern_capacity};
inline constexpr count_range instrument_counts{1, instrument_capacity};
inline constexpr count_range order_counts{1 + closing_order_entries, order_capacity};

// The three counts, each looking down from the top of its table and never
// examining entry 0, so entry 0 is always written. An instrument counts when
// its record is not empty.
std::uint16_t count_patterns(const song& s);
std::uint16_t count_instruments(const song& s);
std::uint16_t count_orders(const song& s);

}  // namespace vor2vop
