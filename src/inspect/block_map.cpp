// The blocks of a well-formed VOP file: the check's map, which places each
// block where the file's header, pointer tables and records put it once no
// error is found.
#include "vor2vop/vopfile.hpp"

namespace vor2vop {

std::vector<vop_block> vop_block_map(std::span<const std::uint8_t> file) {
    vop_map map = map_vop(file);
    if (has_errors(map.problems)) return {};
    return std::move(map.blocks);
}

}  // namespace vor2vop
