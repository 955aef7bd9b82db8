// The VOP file layout: a 64-byte header that locates every block by paragraph
// number, then the pointer tables, the order block, the instrument records,
// the pattern blocks and the sample blocks, each on a paragraph boundary.
#pragma once

#include <cstdint>
#include <string>

#include "vop/song_counts.hpp"
#include "vop/vop_format.hpp"
#include "vor2vop/song.hpp"

namespace vor2vop {

// Where every block of one song's VOP file lies. It is decided from the song
// alone, before any file is created, so that a song that does not fit is
// refused without a byte written.
struct vop_layout {
    // The file's header, whole: the counts and the table paragraphs decided
    // here, the names and the tempo as the song holds them.
    vop_header header;
    std::uint16_t records_para = 0;
    // The paragraph of each pattern block, and of the sample block of each
    // record of type 1 (0 for other records).
    std::array<std::uint16_t, pattern_capacity> pattern_paras{};
    std::array<std::uint16_t, instrument_capacity> sample_paras{};
    // The header, the pointer tables, the order block and the records: the
    // part of the file composed in memory. Always whole paragraphs.
    std::uint32_t front_bytes = 0;
    std::uint32_t file_bytes = 0;
};

struct layout_result {
    vop_layout layout;
    // Empty when the song fits; otherwise why it can't be written: a block
    // that would begin where no 16-bit paragraph number reaches, a block of
    // 64 KiB or more, or a buffer shorter than the song says it is.
    std::string problem;
};

layout_result plan_layout(const song& s);

}  // namespace vor2vop
