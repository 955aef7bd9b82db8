// Reading VOP files back: the strict check, the song a file holds, the
// comparison with the VOR song it came from, and the views vopdump prints.
// Every call reads only the bytes it is given, whatever they hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vor2vop/export.hpp"
#include "vor2vop/messages.hpp"
#include "vor2vop/results.hpp"
#include "vor2vop/song.hpp"
#include "vor2vop/vopfile_types.hpp"

namespace vor2vop {

// Every problem of file, ordered by offset: the file must be exactly what the
// converter writes for some VOR song. A file that is not a VOP file at all
// gives one problem saying so.
[[nodiscard]] VOR2VOP_EXPORT std::vector<vop_problem> check_vop(std::span<const std::uint8_t> file);

[[nodiscard]] VOR2VOP_EXPORT bool has_errors(const std::vector<vop_problem>& problems);

// What a file is by its first bytes: a VOR song when its type and version
// bytes are those the converter reads, else a VOP file when its header has
// the signature or every fixed value of a VOP header (as the check takes
// it), else neither. A file that looks like both is a VOR song: in a VOP
// file those two bytes lie inside pattern 0's length, which they would make
// at least 131,584 bytes, longer than any pattern block, while in a VOR song
// the signature's four bytes are instrument data that may spell anything.
[[nodiscard]] VOR2VOP_EXPORT file_kind classify_file(std::span<const std::uint8_t> file);

// The song a VOP file holds, read as a player finds its parts, or the reason
// it could not be. Memory running out, here and in the calls below, throws
// std::bad_alloc.
VOR2VOP_EXPORT vop_reading read_vop(std::span<const std::uint8_t> file);

// As much of the song as a file gives, damaged or not.
VOR2VOP_EXPORT vop_partial_reading read_vop_partly(std::span<const std::uint8_t> file);

// The blocks of a well-formed file in file order; empty when the check finds
// an error.
[[nodiscard]] VOR2VOP_EXPORT std::vector<vop_block> vop_block_map(std::span<const std::uint8_t> file);

// The check's problems and the blocks as far as the check could place them.
[[nodiscard]] VOR2VOP_EXPORT vop_map map_vop(std::span<const std::uint8_t> file);

// A name field (song, tracker or sample name) as vopdump shows it: the bytes
// before the first zero, '?' for any byte outside printable ASCII.
[[nodiscard]] VOR2VOP_EXPORT std::string shown_name(std::span<const std::uint8_t> field);

// What vopdump --pattern prints for pattern j of a song that read_vop read
// from a well-formed file, j below the file's pattern count: a header line
// and one line per row, or one line when the pattern's block is empty.
[[nodiscard]] VOR2VOP_EXPORT std::string vop_pattern_view(const song& s, std::size_t j);

// Does what vopdump does for the file named display_name: every problem of
// the check as an error or warning message (subject display_name, with its
// offset), then, for a well-formed file, the view as progress text:
// well_formed, or problems (also for a pattern the file does not hold, and
// for a view the sink refused).
[[nodiscard]] VOR2VOP_EXPORT inspection_result inspect_vop(std::span<const std::uint8_t> file,
                                                           std::string_view display_name, vop_view view,
                                                           unsigned pattern, message_sink& sink);

// Does what vopdump --compare does: checks the VOP file, reads the VOR source
// as the converter does (its warnings as messages), and gives "A and B hold
// the same song" or the differences as progress text: same_song, different
// (also for a VOP file with an error, a source that is no VOR song, or a
// report the sink refused), or out_of_memory when the source's reading ran
// out of memory (the reader's own messages say so).
[[nodiscard]] VOR2VOP_EXPORT comparison_result compare_vor_vop(std::span<const std::uint8_t> source,
                                                               std::string_view source_name,
                                                               std::span<const std::uint8_t> output,
                                                               std::string_view output_name, message_sink& sink);

}  // namespace vor2vop
