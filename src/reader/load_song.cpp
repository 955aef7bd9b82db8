/*
 * Loads a song in two passes over the same path: the first reads straight through the header, the
 * orders and the patterns, the second seeks to each sample. A pass that does not give load_ok ends
 * the load with its own code. The song then keeps whatever was already stored.
 */
#include "reader/load_song.hpp"

#include "reader/read_fixed_part.hpp"
#include "reader/read_patterns.hpp"
#include "reader/read_samples.hpp"
#include "reader/source_stream.hpp"

namespace vor2vop {

int read_sequential_pass(song& s, const std::string& path, console& out) {
    source_stream in;
    if (!in.open(path)) {
        out.complain(path, in.file().not_regular() ? std::string(not_a_regular_file)
                                                   : "cannot open: " + system_error_text(in.file().error()));
        return load_failed;
    }
    unsigned pattern_count = 0;
    // read_patterns goes on from where this call leaves the stream, and pattern_count is set only
    // when the result is load_ok.
    const int fixed = read_fixed_part(in, s, path, out, pattern_count);
    if (fixed != load_ok) return fixed;
    return read_patterns(in, s, pattern_count, path, out);
}

int load_song(song& s, const std::string& path, console& out) {
    // The sequential pass closes the file before the sample pass opens it again.
    const int sequential = read_sequential_pass(s, path, out);
    if (sequential != load_ok) return sequential;
    return read_samples(s, path, out);
}

}  // namespace vor2vop
