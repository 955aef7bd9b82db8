// Reading a VOP file held in memory into the song model, the way a player
// finds its parts: through the header's paragraphs and the pointer tables.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "vop/song_counts.hpp"
#include "vor2vop/song.hpp"
#include "vor2vop/vopfile_types.hpp"

namespace vor2vop {

// Fills s (in its initial state) from file: the header names and tempo, the
// order prefix and entries (those past the order count stay 255), the
// instrument records with data_para as the file holds it, the packed
// patterns (an empty pattern block leaves the pattern absent) and the
// samples of the records of type 1. Never reads outside file; when a count,
// table or block does not fit, returns false with the reason in problem (s
// may then be partly filled). True once every part was read. It does not
// judge the layout: that is check_vop's work. Memory running out for a
// buffer throws std::bad_alloc.
//
// With samples left out, the records say where each sample lies in file and
// no sample is copied: for callers that read them from file themselves. When
// reached is given, it gets the last part read whole (the samples count as
// read when left out).
enum class sample_copies { made, left_out };
[[nodiscard]] bool parse_vop(std::span<const std::uint8_t> file, song& s, std::string& problem,
                             sample_copies samples = sample_copies::made, vop_part* reached = nullptr);

}  // namespace vor2vop
