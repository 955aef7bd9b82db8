// The strict check of a VOP file held in memory: every block where the
// writer's layout puts it, every field as the converter writes it. The
// public calls over it: vor2vop/vopfile.hpp.
#pragma once

#include <cstdint>
#include <span>

#include "vor2vop/vopfile_types.hpp"

namespace vor2vop {

// Every problem of file, ordered by offset, and the blocks in file order as
// far as the check could place them (map_vop says how). vor_lookalike: the
// file's first bytes are a VOR song's, which the problem saying that a file
// is not a VOP file then adds.
vop_map strict_check(std::span<const std::uint8_t> file, bool vor_lookalike);

// Whether any of the problems is an error.
bool any_error(std::span<const vop_problem> problems);

}  // namespace vor2vop
