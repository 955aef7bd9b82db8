// The instrument record as a VOP file holds it: 80 bytes, little-endian, at
// the offsets vop_format.hpp names.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "song/instrument_record.hpp"
#include "vop/vop_format.hpp"

namespace vor2vop {

std::array<std::uint8_t, instrument_record_bytes> encode_record(const instrument_record& record);
instrument_record decode_record(std::span<const std::uint8_t, instrument_record_bytes> bytes);

}  // namespace vor2vop
