// Where a VOP file's samples lie, as its records say, read from the file's
// first bytes before the rest: the check never reads a sample block's bytes,
// so a reader may leave them out and copy them to their place in the output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/byte_stretch.hpp"

namespace vor2vop {

// What of each sample stays in memory: enough to tell most samples of the
// same length apart without reading them whole.
inline constexpr std::size_t sample_head_bytes = 256;

// Each sample's bytes past its head, in ascending order and overlapping none
// of the others, for the records of type 1 in a file of file_size bytes
// whose first bytes are front: what may be left unread. Nothing when front
// does not hold the header and the whole records area, or the header's
// counts are out of their ranges.
std::optional<std::vector<byte_stretch>> sample_insides(std::span<const std::uint8_t> front, std::size_t file_size);

}  // namespace vor2vop
