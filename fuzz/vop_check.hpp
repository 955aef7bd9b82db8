// Reads a VOP file back without the writer's help and checks every rule of its
// layout that holds for any song: the header's fixed values and counts, the
// pointer tables, blocks on paragraphs inside the file and in their order,
// zero filler, well-formed pattern blocks and the file's exact size.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vor2vop::fuzzing {

struct vop_block {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

// What check_vop found, for checks of the contents.
struct vop_view {
    std::uint16_t pattern_count = 0;
    std::uint16_t instrument_count = 0;
    std::uint16_t order_count = 0;
    std::uint32_t order_block = 0;             // byte offset
    std::uint32_t records = 0;                 // byte offset of record 0
    std::vector<vop_block> patterns;           // one per pattern pointer
    std::vector<vop_block> samples;            // one per record; length 0 unless type 1
};

// Empty when the file keeps every rule, otherwise the first broken one.
std::string check_vop(std::span<const std::uint8_t> file, vop_view& view);

}  // namespace vor2vop::fuzzing
