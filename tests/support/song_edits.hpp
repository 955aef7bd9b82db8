// Changing a song held as a VOP file reads it: a cell of a packed pattern,
// and the changes vop2vor makes when it writes a VOR song. Header-only and
// free of any test framework, so that the tests and the fuzz targets share it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "codec/packed_pattern.hpp"
#include "io/bytes_output.hpp"
#include "recording_console.hpp"
#include "song/paragraph_alloc.hpp"
#include "vop/parse_vop.hpp"
#include "vop/save_song.hpp"
#include "vor/vor_content.hpp"
#include "vor2vop/song.hpp"

namespace vor2vop::testing {

// Sets one cell of pattern j, which the song holds, and packs it again.
inline void set_cell(song& s, std::size_t j, std::size_t channel, std::size_t row, const cell& c) {
    auto grid = std::make_unique<cell_grid>();
    if (s.pattern_data[j])
        static_cast<void>(unpack_pattern(s.packed_pattern(j), *grid));
    else
        *grid = empty_pattern_grid;
    (*grid)[grid_index(channel, row)] = c;
    paragraph_buffer packed = alloc_paragraphs(static_cast<std::int32_t>(largest_packed_pattern));
    s.pattern_size[j] = pack_pattern(*grid, packed.span());
    s.pattern_data[j] = std::move(packed);
}

// The song as the VOR file that vop2vor writes reads back: each change
// applied.
inline void apply_vor_changes(song& s, std::span<const vor_change> changes) {
    for (const vor_change& change : changes) {
        switch (change.kind) {
        case vor_change_kind::note_254:
        case vor_change_kind::volume: {
            auto grid = std::make_unique<cell_grid>();
            static_cast<void>(unpack_pattern(s.packed_pattern(change.pattern), *grid));
            cell c = (*grid)[grid_index(change.channel, change.row)];
            if (change.kind == vor_change_kind::note_254) c.note = empty_cell.note;
            if (change.kind == vor_change_kind::volume) c.volume = empty_cell.volume;
            set_cell(s, change.pattern, change.channel, change.row, c);
            break;
        }
        case vor_change_kind::order_99: s.orders[change.index].pattern = no_pattern; break;
        case vor_change_kind::names_differ:
            s.instruments[change.index].file_name = s.instruments[change.index].sample_name;
            break;
        }
    }
}

// The song parse_vop reads from a VOP file, or null.
inline std::unique_ptr<song> song_of(std::span<const std::uint8_t> vop) {
    auto s = std::make_unique<song>();
    std::string problem;
    if (!parse_vop(vop, *s, problem)) return nullptr;
    return s;
}

// What vor2vop makes of the VOR file that vop2vor writes for vop, given the
// changes vop2vor reported: vop itself when there are none, otherwise the
// VOP file of its song with the changes applied. Empty when vop can't be read.
inline std::vector<std::uint8_t> vop_after_round_trip(std::span<const std::uint8_t> vop,
                                                      std::span<const vor_change> changes) {
    if (changes.empty()) return {vop.begin(), vop.end()};
    const auto s = song_of(vop);
    if (!s) return {};
    apply_vor_changes(*s, changes);
    recording_console ignored;
    bytes_output target("X.VOP");
    if (!save_song(*s, target, ignored)) return {};
    return target.take();
}

}  // namespace vor2vop::testing
