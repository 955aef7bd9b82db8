// Reading VOP files back: the strict check, the song a file holds, the
// comparison with the VOR song it came from, and the views vopdump prints.
// Every call reads only the bytes it is given, whatever they hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vor2vop/export.hpp"
#include "vor2vop/messages.hpp"
#include "vor2vop/song.hpp"

namespace vor2vop {

// One finding of the check, at the byte offset where it shows. An error makes
// the file not well formed; a warning marks what the format allows but no
// converted VOR song holds (a fifth channel, command 16, ...).
struct vop_problem {
    std::size_t offset = 0;
    std::string what;
    bool warning = false;

    friend bool operator==(const vop_problem&, const vop_problem&) = default;
};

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
enum class file_kind { vor_song, vop_file, unknown };
[[nodiscard]] VOR2VOP_EXPORT file_kind classify_file(std::span<const std::uint8_t> file);

// The song a VOP file holds, read as a player finds its parts. Absent, with
// the reason in problem, when a count, table or block does not fit the file.
// Memory running out, here and in the calls below, throws std::bad_alloc.
struct [[nodiscard]] vop_reading {
    std::unique_ptr<song> the_song;
    std::string problem;

    explicit operator bool() const { return the_song != nullptr; }
};
VOR2VOP_EXPORT vop_reading read_vop(std::span<const std::uint8_t> file);

// The parts of a VOP file in the order they are read.
enum class vop_part { nothing, header, orders, instruments, samples, patterns };

// As much of the song as a file gives, damaged or not: the_song (never
// absent) holds every part up to and including read, and problem says why
// the next one could not be read (empty once every part was). The counts are
// the header's, read with it.
struct [[nodiscard]] vop_partial_reading {
    std::unique_ptr<song> the_song;
    vop_part read = vop_part::nothing;
    std::string problem;
    std::uint16_t pattern_count = 0, instrument_count = 0, order_count = 0;
};
VOR2VOP_EXPORT vop_partial_reading read_vop_partly(std::span<const std::uint8_t> file);

// One block of a VOP file where the layout puts it.
struct vop_block {
    std::string what;  // "header", "pattern pointers", "instrument pointers", "order block",
                       // "records", "pattern N", "sample N" (N as vopdump counts them)
    std::uint32_t paragraph = 0;
    std::uint32_t bytes = 0;
    // The offsets of the check's problems that show in this block: those in
    // it, in the filler behind it, or past the end of the file after it.
    std::vector<std::size_t> problem_offsets;
};

// The blocks of a well-formed file in file order; empty when the check finds
// an error.
[[nodiscard]] VOR2VOP_EXPORT std::vector<vop_block> vop_block_map(std::span<const std::uint8_t> file);

// The check's problems (as check_vop gives them) and the blocks in file
// order as far as the check could place them where the layout puts them,
// damaged file or not; each problem's offset is on the last block that begins
// at or before it. No blocks for a file that is not a VOP file.
struct vop_map {
    std::vector<vop_problem> problems;
    std::vector<vop_block> blocks;
};
[[nodiscard]] VOR2VOP_EXPORT vop_map map_vop(std::span<const std::uint8_t> file);

// A name field (song, tracker or sample name) as vopdump shows it: the bytes
// before the first zero, '?' for any byte outside printable ASCII.
[[nodiscard]] VOR2VOP_EXPORT std::string shown_name(std::span<const std::uint8_t> field);

// What vopdump --pattern prints for pattern j of a song that read_vop read
// from a well-formed file, j below the file's pattern count: a header line
// and one line per row, or one line when the pattern's block is empty.
[[nodiscard]] VOR2VOP_EXPORT std::string vop_pattern_view(const song& s, std::size_t j);

// What vopdump shows of a well-formed file.
enum class vop_view {
    check_only,    // nothing: the check's findings only
    summary,       // names, tempo, counts, order list, instrument table
    pattern,       // one pattern, one line per row
    all_patterns,  // every pattern, an empty line between them
};

// Does what vopdump does for the file named display_name: every problem of
// the check as an error or warning message (subject display_name, with its
// offset), then, for a well-formed file, the view as progress text. Returns
// vopdump's exit status: 0 for a well-formed file, 1 otherwise (also for a
// pattern the file does not hold).
[[nodiscard]] VOR2VOP_EXPORT int inspect_vop(std::span<const std::uint8_t> file, std::string_view display_name,
                                             vop_view view, unsigned pattern, message_sink& sink);

// Does what vopdump --compare does: checks the VOP file, reads the VOR source
// as the converter does (its warnings as messages), and gives "A and B hold
// the same song" or the differences as progress text. Returns 0 for the same
// song, 1 otherwise, and 2 when the source's reading ran out of memory (the
// reader's own messages say so).
[[nodiscard]] VOR2VOP_EXPORT int compare_vor_vop(std::span<const std::uint8_t> source, std::string_view source_name,
                                                 std::span<const std::uint8_t> output, std::string_view output_name,
                                                 message_sink& sink);

}  // namespace vor2vop
