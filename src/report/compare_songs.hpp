// Whether two songs are the same song: a VOR source as the reader loads it
// and a VOP file as parse_vop reads it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "vor2vop/song.hpp"

namespace vor2vop {

struct song_differences {
    std::vector<std::string> first;  // the first ones found, at most the limit
    std::size_t total = 0;           // all of them
};

// Compares, in this order: the header names byte for byte, the tempo, all
// order entries, the instrument records up to the last one that either song
// stores (a record of type 1 compares its sample bytes instead of data_para,
// which counts different units in the two files), every pattern cell by cell
// (and its packed bytes), and every sample byte for byte. Each cell, field or
// sample that differs counts once.
song_differences compare_songs(const song& source, const song& output, std::size_t limit);

}  // namespace vor2vop
