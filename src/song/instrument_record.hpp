// The instrument record's types and the record of a slot without a sample.
#pragma once

#include <cstdint>

#include "vor2vop/song.hpp"

namespace vor2vop {

inline constexpr std::uint8_t record_type_empty = 0;
inline constexpr std::uint8_t record_type_sample = 1;  // the record has sample data
inline constexpr std::uint8_t record_flags_loop = 1;   // the sample loops

// The record of a slot without a sample: zero except its volume and speed.
inline constexpr std::uint8_t empty_record_volume = 64;
inline constexpr std::uint32_t empty_record_speed = 8192;
inline constexpr instrument_record empty_instrument_record() {
    instrument_record empty;
    empty.volume = empty_record_volume;
    empty.c_speed = empty_record_speed;
    return empty;
}

}  // namespace vor2vop
