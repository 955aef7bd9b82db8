#include "vor/read_samples.hpp"

#include "base/diagnostics.hpp"
#include "base/system_texts.hpp"
#include "io/positional_source.hpp"
#include "io/system_error_text.hpp"
#include "song/paragraph_alloc.hpp"
#include "vor/vor_format.hpp"

namespace vor2vop {

namespace {

load_outcome read_samples_from(song& s, positional_source& file, const std::string& path, message_sink& out) {
    paragraph_region sample_memory = reserve_sample_memory(s);
    const long file_size = static_cast<long>(file.size());  // only for the warning about a short file

    for (std::size_t i = 0; i < vor_instrument_count; ++i) {
        const instrument_record& record = s.instruments[i];
        if (record.length == 0) continue;

        const auto offset = static_cast<long>(byte_of(record.data_para));
        paragraph_buffer buffer = sample_memory.alloc(static_cast<std::int32_t>(record.length));
        if (!buffer) {
            // The reader's own text, on the loading line; the run fails either way.
            static_cast<void>(out.print(system_texts::out_of_memory_loading_sample(i + 1, record.length)));
            out.complain(path, diagnostics::out_of_memory_storing_sample(i + 1));
            return load_outcome::failed;
        }
        // Each sample is one read straight into its buffer.
        const std::int64_t read = file.read_at(static_cast<std::uint64_t>(offset), buffer.span().first(record.length));
        if (read < 0) {
            out.complain(path, diagnostics::read_error_in_sample(i + 1, system_error_text(file.read_error())));
            return load_outcome::failed;
        }
        const std::size_t got = static_cast<std::size_t>(read);
        if (got < record.length) {
            out.warn(path, diagnostics::short_sample(i + 1, offset, record.length, got, file_size));
        }
        s.sample_data[i] = std::move(buffer);
    }
    return load_outcome::loaded;
}

}  // namespace

load_outcome read_samples(song& s, const input& source, const file_identity& first, message_sink& out) {
    // The file may have been replaced or changed since the first pass: its
    // samples belong to that song only if it is still the same file.
    positional_source file;
    if (!source.open(file)) {
        out.complain(source.name(), file.file().not_regular() ? std::string(diagnostics::not_a_regular_file)
                                                              : diagnostics::cannot_open_again_for_samples(
                                                                    system_error_text(file.file().error())));
        return load_outcome::failed;
    }
    if (!same_file(file.file().identity(), first)) {
        out.complain(source.name(), diagnostics::changed_while_read);
        return load_outcome::failed;
    }
    return read_samples_from(s, file, source.name(), out);
}

}  // namespace vor2vop
