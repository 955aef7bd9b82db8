// The largest song the two formats allow while the converted file stays
// within 1 MiB: 64 patterns whose every cell carries note, volume and command
// (each packs to the largest 1602 bytes), all 128 orders used, and 31 samples
// that fill the rest of the output exactly.
#pragma once

#include <cstddef>

#include "vor_builder.hpp"

namespace vor2vop::tools {

// Size of the VOP file that the conversion of largest_song() writes.
inline constexpr std::size_t largest_song_output_bytes = 1048576;

vor_source largest_song();

}  // namespace vor2vop::tools
