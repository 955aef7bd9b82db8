/*
 * Finds how many patterns, instruments and orders must be written by searching each table for its
 * last used entry.
 */
#include "writer/vop_layout.hpp"

#include <algorithm>

namespace vor2vop {

std::uint16_t count_patterns(const song& s) {
    for (std::size_t i = pattern_capacity - 1; i >= 1; --i) {
        if (s.pattern_data[i]) return static_cast<std::uint16_t>(i + 1);
    }
    return 1;
}

std::uint16_t count_instruments(const song& s) {
    for (std::size_t i = instrument_capacity - 1; i >= 1; --i) {
        if (s.instruments[i].type != 0) return static_cast<std::uint16_t>(i + 1);
    }
    return 1;
}

std::uint16_t count_orders(const song& s) {
    for (std::size_t i = order_capacity - 1; i >= 1; --i) {
        // If entry 4 is the last one used, the count is 6, for entries 0 to 5. A used top entry
        // gives order_capacity.
        if (s.orders[i].pattern != no_pattern) {
            // The entry after the last used one closes the list; it must exist.
            return static_cast<std::uint16_t>(std::min(i + 2, order_capacity));
        }
    }
    return 2;
}

}  // namespace vor2vop
