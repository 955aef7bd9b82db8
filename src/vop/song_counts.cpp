/*
 * Finds each table's count from its highest used entry, so unused entries below that one are
 * counted too.
 */
#include "vop/song_counts.hpp"

#include <algorithm>

#include "song/instrument_record.hpp"

namespace vor2vop {

std::uint16_t count_patterns(const song& s) {
    // Stopping at 1 also keeps the unsigned index from wrapping below zero.
    for (std::size_t i = pattern_capacity - 1; i >= 1; --i) {
        if (s.pattern_data[i]) return static_cast<std::uint16_t>(i + 1);
    }
    return pattern_counts.least;
}

std::uint16_t count_instruments(const song& s) {
    for (std::size_t i = instrument_capacity - 1; i >= 1; --i) {
        if (s.instruments[i].type != record_type_empty) return static_cast<std::uint16_t>(i + 1);
    }
    return instrument_counts.least;
}

std::uint16_t count_orders(const song& s) {
    for (std::size_t i = order_capacity - 1; i >= 1; --i) {
        if (s.orders[i].pattern != no_pattern) {
            // The entries after the last used one close the list; they must exist.
            return static_cast<std::uint16_t>(std::min(i + 1 + closing_order_entries, order_capacity));
        }
    }
    return order_counts.least;
}

}  // namespace vor2vop
