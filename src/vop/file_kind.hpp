// Whether a file's first bytes say it is a VOP file: the tests that the
// check and the classification of files share.
#pragma once

#include <cstdint>
#include <span>

#include "vop/vop_format.hpp"

namespace vor2vop {

using vop_header_span = std::span<const std::uint8_t, vop_header_bytes>;

bool has_vop_signature(vop_header_span header);

// Every fixed value of a VOP header: the pattern table's paragraph, bytes 42
// and 44 to 45, and the zero bytes.
bool has_vop_fixed_values(vop_header_span header);

// The signature, or failing that every fixed value of a VOP header.
bool looks_like_vop(std::span<const std::uint8_t> file);

}  // namespace vor2vop
