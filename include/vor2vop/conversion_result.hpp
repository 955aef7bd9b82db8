// What a conversion gives back, either way: its outcome and the reader's
// result; and the bytes one VOR pattern takes, which a pattern's packed
// length is measured against.
#pragma once

#include <cstddef>

namespace vor2vop {

// The bytes one pattern takes in a VOR song: 64 rows of 4 channels, 4 bytes
// a cell. Its packed length in the VOP file shows what packing saves.
inline constexpr std::size_t vor_pattern_bytes = 1024;

enum class conversion_outcome {
    converted,   // the output is complete and in place
    load_error,  // the source was refused or could not be read; nothing written
    save_error,  // the output was refused or could not be written; an existing one is untouched
    sink_error,  // the sink refused a progress text (see output_written); the program's own never does
};

// The reader's results, as conversion_result::load_code gives them.
inline constexpr int load_ok = 0;
inline constexpr int load_failed = -1;             // can't open or read, or out of memory
inline constexpr int load_not_vor = -2;            // type or version byte is not 2
inline constexpr int load_truncated_header = -3;   // ends before the end of the order list
inline constexpr int load_too_many_patterns = -4;  // more patterns than the song holds

struct [[nodiscard]] conversion_result {
    conversion_outcome outcome = conversion_outcome::converted;
    int load_code = load_ok;      // one of the load_ codes above: negative after load_error
    bool output_written = false;  // the output is in place (also when only "Done!" was lost)

    bool converted() const { return outcome == conversion_outcome::converted; }
};

}  // namespace vor2vop
