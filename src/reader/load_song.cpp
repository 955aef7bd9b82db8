#include "reader/load_song.hpp"

#include <cerrno>

#include "reader/read_fixed_part.hpp"
#include "reader/read_patterns.hpp"
#include "reader/read_samples.hpp"
#include "reader/source_stream.hpp"

namespace vor2vop {

namespace {
between_passes_hook current_hook = nullptr;
}

void set_between_passes_hook(between_passes_hook hook) { current_hook = hook; }

int load_song(song& s, const std::string& path, console& out) {
    {
        source_stream in;
        if (!in.open(path)) {
            out.complain(path, "cannot open: " + system_error_text(errno));
            return load_failed;
        }
        const fixed_part fixed = read_fixed_part(in, s, path, out);
        if (fixed.result != load_ok) return fixed.result;
        const int patterns = read_patterns(in, s, fixed.pattern_count, path, out);
        if (patterns != load_ok) return patterns;
    }  // the sequential pass closes the file before the sample pass opens it again
    if (current_hook != nullptr) current_hook(path);
    return read_samples(s, path, out);
}

}  // namespace vor2vop
