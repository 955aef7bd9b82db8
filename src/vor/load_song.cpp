#include "vor/load_song.hpp"

#include <memory>

#include "base/diagnostics.hpp"
#include "io/source_stream.hpp"
#include "io/system_error_text.hpp"
#include "vor/read_fixed_part.hpp"
#include "vor/read_patterns.hpp"
#include "vor/read_samples.hpp"

namespace vor2vop {

load_outcome read_sequential_pass(song& s, reader_workspace& workspace, const input& source, message_sink& out,
                                  file_identity& opened) {
    // On the heap: the stream's 64 KiB buffer would crowd a small stack,
    // such as a browser's.
    const auto in = std::make_unique<source_stream>();
    if (!source.open(*in)) {
        out.complain(source.name(), in->file().not_regular()
                                        ? std::string(diagnostics::not_a_regular_file)
                                        : diagnostics::cannot_open(system_error_text(in->file().error())));
        return load_outcome::failed;
    }
    opened = in->file().identity();
    const fixed_part fixed = read_fixed_part(*in, s, source.name(), out);
    if (fixed.result != load_outcome::loaded) return fixed.result;
    return read_patterns(*in, s, workspace, fixed.pattern_count, source.name(), out);
}

load_outcome load_song(song& s, reader_workspace& workspace, const input& source, message_sink& out) {
    // The sequential pass closes the file before the sample pass opens it again.
    file_identity first;
    const load_outcome sequential = read_sequential_pass(s, workspace, source, out, first);
    if (sequential != load_outcome::loaded) return sequential;
    return read_samples(s, source, first, out);
}

}  // namespace vor2vop
