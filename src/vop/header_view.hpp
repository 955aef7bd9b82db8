// The header of a VOP file, the one place its 64 bytes are decoded: its
// fields, its fixed values and signature, and its counts held to what a song
// holds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "vop/song_counts.hpp"
#include "vop/vop_format.hpp"

namespace vor2vop {

// One of the header's counts, where it stands and what it may be.
struct header_count {
    std::string_view name;  // as the findings name it: "pattern", "instrument", "order"
    std::uint32_t at = 0;   // its offset in the header
    std::uint16_t value = 0;
    count_range range;

    bool usable() const { return range.holds(value); }
};

class header_view {
public:
    // The header at the start of file; nothing when file is shorter.
    static std::optional<header_view> of(std::span<const std::uint8_t> file);

    std::span<const std::uint8_t, vop_header_bytes> bytes() const { return bytes_; }
    // The fields; the fixed values are left for the check to judge.
    const vop_header& fields() const { return fields_; }

    // Bytes 44 and 45, which a VOP header holds vop_fixed_word in.
    std::uint16_t fixed_word() const;
    bool has_signature() const;
    // Every fixed value of a VOP header: the pattern table's paragraph, bytes
    // 42 and 44 to 45, and the zero bytes.
    bool has_fixed_values() const;

    // The pattern, instrument and order counts, in that order.
    std::array<header_count, 3> counts() const;
    // Every count within its range, so that a layout can be worked out.
    bool counts_usable() const;
    // Where the writer puts each fixed block for these counts.
    vop_fixed_layout layout() const;

private:
    explicit header_view(std::span<const std::uint8_t, vop_header_bytes> bytes);

    std::span<const std::uint8_t, vop_header_bytes> bytes_;
    vop_header fields_;
};

}  // namespace vor2vop
