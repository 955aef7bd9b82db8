// What the VOR reader works in beside the song it fills: the grid each source
// pattern is read into, and the buffer it is packed in before it is stored.
#pragma once

#include <cstdint>
#include <memory>

#include "vor2vop/paragraph_buffer.hpp"
#include "vor2vop/song.hpp"

namespace vor2vop {

// The packing buffer's size, room for any pattern a VOR song holds.
inline constexpr std::int32_t packing_buffer_bytes = 12288;

struct reader_workspace {
    cell_grid grid{};
    paragraph_buffer packing;
};

// A workspace with its packing buffer (alloc_paragraphs), or null when the
// buffer's memory can't be had. On the heap: the grid alone is 10 KiB.
std::unique_ptr<reader_workspace> make_reader_workspace();

}  // namespace vor2vop
