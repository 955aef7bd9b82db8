// The fixed part of a VOR file: header, instrument table and order list.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "io/source_stream.hpp"
#include "vor/vor_format.hpp"
#include "vor2vop/messages.hpp"
#include "vor2vop/results.hpp"
#include "vor2vop/song.hpp"

namespace vor2vop {

// The song's record for one 32-byte source instrument entry.
instrument_record instrument_from_entry(std::span<const std::uint8_t, vor_instrument_entry_bytes> entry);

// The pattern number stored for one source order byte.
inline std::uint8_t order_from_source(std::uint8_t byte) { return byte == vor_no_order ? no_pattern : byte; }

// What the fixed part says about the rest of the file.
struct fixed_part {
    load_outcome result = load_outcome::loaded;  // or what ends the load, after a diagnostic
    unsigned pattern_count = 0;                  // from the header, when loaded
};

// Reads bytes 0 to 1167 into s.
[[nodiscard]] fixed_part read_fixed_part(source_stream& in, song& s, const std::string& path, message_sink& out);

}  // namespace vor2vop
