// A song in the VOR layout: the header, the 31 instrument entries, the order
// list and every pattern as 64 rows of 4 cells, composed in memory. What the
// layout cannot hold refuses the song, naming the place; what it would read
// back as something else is written in the form it reads back and listed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vor2vop/song.hpp"

namespace vor2vop {

// A place where the VOR song says what the VOR reader would read back from
// the value the song holds, not that value itself.
enum class vor_change_kind {
    note_254,      // a cell's note 254, written as no note
    volume,        // a cell's volume 65 or 128 to 254, written as no volume
    order_99,      // an order entry 99, written as no entry
    names_differ,  // a record's file name and sample name; the sample name is written
};

struct vor_change {
    vor_change_kind kind = vor_change_kind::note_254;
    std::size_t pattern = 0, row = 0, channel = 0;  // the cell's place
    std::size_t index = 0;                          // the order entry, or the instrument slot (from 0)
    std::uint8_t value = 0;                         // the note, volume or order entry the song held

    friend bool operator==(const vor_change&, const vor_change&) = default;
};

// The warning that says so, without its subject.
std::string describe(const vor_change& change);

struct vor_content {
    // The fixed part and the patterns; the data paragraphs of the entries are
    // 0 until the samples are placed.
    std::vector<std::uint8_t> front;
    std::size_t pattern_count = 0;
    std::vector<vor_change> changes;
    // Empty when the song can be written; otherwise why not, naming the place.
    std::string refusal;
};

// The VOR form of s, as read back from a VOP file: every pattern from 0 up to
// the last one present (none when pattern 0 is the only slot and absent),
// each read from its records with the codec (as the unpacked grid reads).
vor_content compose_vor_content(const song& s);

}  // namespace vor2vop
