// One song's VOP file as the ordered byte ranges that make it up: the front
// blocks (header, pointer tables, order block, records) composed in a fixed
// buffer, then every pattern and sample block straight from the song's own
// buffers, with the zero filler between them. Written out in this order the
// ranges give the file front to back; nothing is copied and nothing is
// filled in afterwards.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "io/output_target.hpp"
#include "vop/instrument_records.hpp"
#include "vop/vop_layout.hpp"
#include "vor2vop/song.hpp"

namespace vor2vop {

// The front blocks at their largest: 64 patterns, 99 records, 256 orders.
inline constexpr std::size_t vop_max_front_bytes =
    byte_of(static_cast<std::uint32_t>(paragraphs_for(vop_header_bytes + 2 * pattern_capacity) +
                                       paragraphs_for(2 * instrument_capacity) +
                                       paragraphs_for(order_block_bytes(order_capacity)))) +
    instrument_record_bytes * instrument_capacity;
static_assert(vop_max_front_bytes == 9632);

// The front, then each block with the filler before the next one.
inline constexpr std::size_t vop_max_ranges = 1 + 2 * (pattern_capacity + instrument_capacity);

class vop_ranges {
public:
    // s laid out as layout, which plan_layout gave for s without a problem.
    // The ranges point into s and into this object: both must stay put while
    // they are used.
    vop_ranges(const song& s, const vop_layout& layout);
    vop_ranges(const vop_ranges&) = delete;
    vop_ranges& operator=(const vop_ranges&) = delete;

    // Every range of the file in order, none of them empty.
    std::span<const byte_range> list() const { return std::span(ranges_).first(count_); }

private:
    void add(byte_range range);

    std::array<std::uint8_t, vop_max_front_bytes> front_;
    std::array<byte_range, vop_max_ranges> ranges_{};
    std::size_t count_ = 0;
};

}  // namespace vor2vop
