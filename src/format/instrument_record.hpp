// The 80-byte on-disk form of an instrument record, little-endian.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "format/vop_format.hpp"
#include "vor2vop/song.hpp"

namespace vor2vop {

std::array<std::uint8_t, instrument_record_bytes> encode_record(const instrument_record& record);
instrument_record decode_record(std::span<const std::uint8_t, instrument_record_bytes> bytes);

}  // namespace vor2vop
