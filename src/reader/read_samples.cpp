/*
 * Fills the song's sample buffers from a second opening of the file, using the lengths and
 * positions that the fixed part left in the instrument records, so it must run after that pass.
 * Each sample is found by its own seek, and their order in the file does not matter. A sample cut
 * off by the end of the file only gives a warning, while a failed seek, read or allocation ends
 * the load and leaves the earlier samples in place.
 */
#include "reader/read_samples.hpp"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "format/vor_format.hpp"
#include "reader/load_song.hpp"

namespace vor2vop {

namespace {

struct file_closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using unique_file = std::unique_ptr<std::FILE, file_closer>;

// With a length of 1000 and 300 bytes got, the text says that the last 700 are zero. Nothing here
// clears that tail, so the wording relies on alloc_paragraphs handing out zeroed memory.
void warn_short_sample(console& out, const std::string& path, std::size_t number, long offset,
                       std::uint32_t length, std::size_t got, long file_size) {
    const std::string sample = "warning: sample " + std::to_string(number) + " (" + std::to_string(length) +
                               " bytes at byte " + std::to_string(offset) + ")";
    const std::string file = "the end of the file (" + std::to_string(file_size) + " bytes)";
    if (got == 0) {
        out.complain(path, sample + " begins at or past " + file + "; all its bytes are zero");
        return;
    }
    const std::size_t missing = length - got;
    out.complain(path, sample + " runs past " + file + "; its last " + std::to_string(missing) +
                           (missing == 1 ? " byte is zero" : " bytes are zero"));
}

}  // namespace

int read_samples(song& s, const std::string& path, console& out) {
    // Held in a named local so that it lasts until the function returns, across the
    // alloc_paragraphs calls in the loop.
    const active_region sample_memory = reserve_sample_memory(s);
    errno = 0;
    unique_file file{std::fopen(path.c_str(), "rb")};
    if (!file) {
        out.complain(path, "cannot open again for the samples: " + system_error_text(errno));
        return load_failed;
    }
    // Each sample is one read straight into its buffer; stdio's buffer would
    // only add a copy.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    long file_size = -1;  // only for the warning about a short file
    if (std::fseek(file.get(), 0, SEEK_END) == 0) file_size = std::ftell(file.get());

    for (std::size_t i = 0; i < vor_instrument_count; ++i) {
        const instrument_record& record = s.instruments[i];
        if (record.length == 0) continue;

        const auto offset = static_cast<long>(byte_of(record.data_para));
        paragraph_buffer buffer = alloc_paragraphs(static_cast<std::int32_t>(record.length));
        if (!buffer) {
            out.print("Out of memory while loading sample " + std::to_string(i + 1) + ". (" +
                      std::to_string(record.length) + ")");
            out.complain(path, "out of memory while storing sample " + std::to_string(i + 1));
            return load_failed;
        }
        // Cleared so that a value left by an earlier call is not reported as this sample's error;
        // if it is still 0 after a failure, EIO stands in.
        errno = 0;
        const bool positioned = std::fseek(file.get(), offset, SEEK_SET) == 0;
        const std::size_t got =
            positioned ? std::fread(buffer.bytes.get(), 1, record.length, file.get()) : 0;
        // Seeking past the end of a file normally succeeds and the read then gives 0 bytes without
        // an error, so such a sample goes on to the warning below.
        if (!positioned || std::ferror(file.get())) {
            out.complain(path, "read error in sample " + std::to_string(i + 1) + ": " +
                                   system_error_text(errno != 0 ? errno : EIO));
            return load_failed;
        }
        if (got < record.length) warn_short_sample(out, path, i + 1, offset, record.length, got, file_size);
        s.sample_data[i] = std::move(buffer);
    }
    return load_ok;
}

}  // namespace vor2vop
