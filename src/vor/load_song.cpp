#include "vor/load_song.hpp"

#include <memory>

#include "io/source_stream.hpp"
#include "io/system_error_text.hpp"
#include "vor/read_fixed_part.hpp"
#include "vor/read_patterns.hpp"
#include "vor/read_samples.hpp"

namespace vor2vop {

namespace {

int read_fixed_part_and_patterns(source_stream& in, song& s, reader_workspace& workspace, const std::string& name,
                                 message_sink& out) {
    const fixed_part fixed = read_fixed_part(in, s, name, out);
    if (fixed.result != load_ok) return fixed.result;
    return read_patterns(in, s, workspace, fixed.pattern_count, name, out);
}

}  // namespace

int read_sequential_pass(song& s, reader_workspace& workspace, const std::string& path, message_sink& out,
                         file_identity& opened) {
    source_stream in;
    if (!in.open(path)) {
        out.complain(path, in.file().not_regular() ? std::string(not_a_regular_file)
                                                   : "cannot open: " + system_error_text(in.file().error()));
        return load_failed;
    }
    opened = in.file().identity();
    return read_fixed_part_and_patterns(in, s, workspace, path, out);
}

int load_song(song& s, reader_workspace& workspace, const std::string& path, message_sink& out) {
    // The sequential pass closes the file before the sample pass opens it again.
    file_identity first;
    const int sequential = read_sequential_pass(s, workspace, path, out, first);
    if (sequential != load_ok) return sequential;
    return read_samples(s, path, first, out);
}

int load_song_from_bytes(song& s, reader_workspace& workspace, std::span<const std::uint8_t> bytes,
                         const std::string& name, message_sink& out) {
    {
        // On the heap: the stream's 64 KiB buffer (unused here) would crowd a
        // small stack, such as a browser's.
        const auto in = std::make_unique<source_stream>();
        in->open_bytes(bytes);
        const int sequential = read_fixed_part_and_patterns(*in, s, workspace, name, out);
        if (sequential != load_ok) return sequential;
    }
    positional_source samples;
    samples.open_bytes(bytes);
    return read_samples_from(s, samples, name, out);
}

}  // namespace vor2vop
