// Whether a file's first bytes are a VOR song's: the type and version bytes
// the converter reads.
#pragma once

#include <cstdint>
#include <span>

#include "vor/vor_format.hpp"

namespace vor2vop {

inline bool looks_like_vor(std::span<const std::uint8_t> file) {
    return file.size() > vor_version_at && file[vor_type_at] == vor_type && file[vor_version_at] == vor_version;
}

}  // namespace vor2vop
