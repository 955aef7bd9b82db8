// The public calls that read VOP files back, over the check (vop/), the
// parse and the views (report/); vopdump's own two are in vopdump_views.cpp.
#include "vor2vop/vopfile.hpp"

#include <memory>

#include "report/pattern_view.hpp"
#include "report/text_columns.hpp"
#include "vop/check_vop.hpp"
#include "vop/file_kind.hpp"
#include "vop/header_view.hpp"
#include "vop/parse_vop.hpp"
#include "vor/file_kind.hpp"

namespace vor2vop {

// The VOR test is made here and its answer passed to the check. check_vop and vop_block_map both
// go through this call, so their findings agree.
vop_map map_vop(std::span<const std::uint8_t> file) { return strict_check(file, looks_like_vor(file)); }

std::vector<vop_problem> check_vop(std::span<const std::uint8_t> file) { return map_vop(file).problems; }

bool has_errors(const std::vector<vop_problem>& problems) { return any_error(problems); }

std::vector<vop_block> vop_block_map(std::span<const std::uint8_t> file) {
    vop_map map = map_vop(file);
    // Warnings alone leave the map in place; one error empties it.
    if (has_errors(map.problems)) return {};
    return std::move(map.blocks);
}

file_kind classify_file(std::span<const std::uint8_t> file) {
    if (looks_like_vor(file)) return file_kind::vor_song;
    if (looks_like_vop(file)) return file_kind::vop_file;
    return file_kind::unknown;
}

vop_reading read_vop(std::span<const std::uint8_t> file) {
    vop_reading reading;
    auto the_song = std::make_unique<song>();
    // The song is handed over only after a full parse. A failed one leaves the_song null, which is
    // what the reading's bool conversion tests, with the reason in problem.
    if (parse_vop(file, *the_song, reading.problem)) reading.the_song = std::move(the_song);
    return reading;
}

vop_partial_reading read_vop_partly(std::span<const std::uint8_t> file) {
    vop_partial_reading reading;
    reading.the_song = std::make_unique<song>();
    // The returned success is dropped because read and problem already tell how far the parse
    // came; the song is kept either way.
    static_cast<void>(parse_vop(file, *reading.the_song, reading.problem, sample_copies::made, &reading.read));
    // The header view may be dereferenced only once the header was read. Before that the three
    // counts stay 0.
    if (reading.read != vop_part::nothing) {
        const vop_header h = header_view::of(file)->fields();
        reading.pattern_count = h.pattern_count;
        reading.instrument_count = h.instrument_count;
        reading.order_count = h.order_count;
    }
    return reading;
}

std::string shown_name(std::span<const std::uint8_t> field) { return name_text(field); }

std::string vop_pattern_view(const song& s, std::size_t j) {
    // The bound is the song's capacity, not the file's pattern count; from the capacity on the
    // result is an empty string.
    return j < pattern_capacity ? pattern_view(s, j) : std::string();
}

}  // namespace vor2vop
