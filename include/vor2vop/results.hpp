// What the library's calls return: typed results, one vocabulary. The
// messages (messages.hpp) say why; these say what became of the call. None
// of them is a program's exit status: the programs map them to theirs. Plain
// types only, so that the library's own rooms include no entry header; with
// them the bytes one VOR pattern takes, which a pattern's packed length is
// measured against.
#pragma once

#include <cstddef>

namespace vor2vop {

// The bytes one pattern takes in a VOR song: 64 rows of 4 channels, 4 bytes
// a cell. Its packed length in the VOP file shows what packing saves.
inline constexpr std::size_t vor_pattern_bytes = 1024;

// What reading a VOR song came to.
enum class load_outcome {
    loaded,             // every part was read (a short file's missing bytes as the reader reads them)
    failed,             // the source can't be opened or read, or memory ran out
    not_vor,            // its type or version byte is not 2
    truncated_header,   // it ends before the end of its order list
    too_many_patterns,  // it has more patterns than a song holds
};

// What a conversion came to, either way.
enum class conversion_outcome {
    converted,   // the output is complete and in place
    load_error,  // the source was refused or could not be read; nothing written
    save_error,  // the output was refused or could not be written; an existing one is untouched
    sink_error,  // the sink refused a progress text (see output_written); the program's own never does
};

struct [[nodiscard]] conversion_result {
    conversion_outcome outcome = conversion_outcome::converted;
    load_outcome load = load_outcome::loaded;  // why, after a load_error
    bool output_written = false;               // the output is in place (also when only "Done!" was lost)

    bool converted() const { return outcome == conversion_outcome::converted; }
};

// What the inspection of a VOP file came to (inspect_vop, vopfile.hpp).
enum class inspection_result {
    well_formed,  // the check found no error and the view was given
    problems,     // an error of the check, a pattern the file does not hold, or the view refused by the sink
};

// What the comparison of a VOR song with a VOP file came to (compare_vor_vop).
enum class comparison_result {
    same_song,      // the VOP file is well formed and holds the VOR song
    different,      // the songs differ, the VOP file has an error, the source is refused, or the sink refused
    out_of_memory,  // memory ran out reading the source (its messages say so): no fault of the files
};

}  // namespace vor2vop
