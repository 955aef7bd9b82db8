// Whether a file's first bytes say it is a VOP file: the test that the check
// and the classification of files share.
#pragma once

#include <cstdint>
#include <span>

namespace vor2vop {

// The header's signature, or failing that every fixed value of a VOP header.
bool looks_like_vop(std::span<const std::uint8_t> file);

}  // namespace vor2vop
