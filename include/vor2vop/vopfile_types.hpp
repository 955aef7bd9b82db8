// The values that the calls reading VOP files back give (vor2vop/vopfile.hpp):
// the check's findings and block map, a file's kind, the song a file holds
// whole or in part, and the views vopdump prints.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// What a file is by its first bytes, as classify_file tells it.
enum class file_kind { vor_song, vop_file, unknown };

// The song a VOP file holds, read as a player finds its parts. Absent, with
// the reason in problem, when a count, table or block does not fit the file.
struct [[nodiscard]] vop_reading {
    std::unique_ptr<song> the_song;
    std::string problem;

    explicit operator bool() const { return the_song != nullptr; }
};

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

// The check's problems (as check_vop gives them) and the blocks in file
// order as far as the check could place them where the layout puts them,
// damaged file or not; each problem's offset is on the last block that begins
// at or before it. No blocks for a file that is not a VOP file.
struct vop_map {
    std::vector<vop_problem> problems;
    std::vector<vop_block> blocks;
};

// What vopdump shows of a well-formed file.
enum class vop_view {
    check_only,    // nothing: the check's findings only
    summary,       // names, tempo, counts, order list, instrument table
    pattern,       // one pattern, one line per row
    all_patterns,  // every pattern, an empty line between them
};

}  // namespace vor2vop
