/*
 * Turns each pattern's four-byte cells into grid cells, packs the grid and stores a copy in the
 * song. One workspace serves all the patterns, so each packed result is copied out before the next
 * overwrites it. A source that ends early is warned about once, and the remaining patterns are
 * still built from missing bytes. A read error or failed allocation ends the load, with the
 * patterns stored so far left in the song.
 */
#include "vor/read_patterns.hpp"

#include <algorithm>

#include "base/diagnostics.hpp"
#include "base/system_texts.hpp"
#include "codec/packed_pattern.hpp"
#include "io/system_error_text.hpp"
#include "song/paragraph_alloc.hpp"
#include "vor/vor_format.hpp"

namespace vor2vop {

cell cell_from_source(int b0, int b1, int b2, int b3) {
    cell c;
    c.note = b0 == end_of_file || b0 == vor_no_note ? empty_cell.note : static_cast<std::uint8_t>(b0);
    // A missing b1 gives no instrument but sets the low volume bits; a missing
    // b2 sets the high volume bits and gives command 15.
    const int volume_low = b1 == end_of_file ? vor_volume_low_mask : (b1 & vor_volume_low_mask);
    // With b1 = 0x2B and b2 = 0x43 the instrument is 5, the volume 3 | 32 = 35 and the command 3.
    const int volume_high =
        b2 == end_of_file ? vor_volume_high_mask : ((b2 >> vor_volume_high_shift) & vor_volume_high_mask);
    c.instrument = b1 == end_of_file ? empty_cell.instrument : static_cast<std::uint8_t>(b1 >> vor_instrument_shift);
    c.volume = static_cast<std::uint8_t>(volume_low | volume_high);
    if (c.volume == vor_no_volume) c.volume = empty_cell.volume;
    c.command = static_cast<std::uint8_t>(b2 & vor_command_mask);
    c.info = static_cast<std::uint8_t>(b3 & 0xFF);
    return c;
}

load_outcome read_patterns(source_stream& in, song& s, reader_workspace& workspace, unsigned pattern_count,
                           const std::string& path, message_sink& out) {
    cell_grid& grid = workspace.grid;
    bool end_reported = false;
    for (unsigned p = 0; p < pattern_count; ++p) {
        // The loops below fill only the source's channels, but the whole grid is packed, so the
        // others must hold empty cells.
        grid = empty_pattern_grid;
        for (std::size_t row = 0; row < vor_rows; ++row) {
            for (std::size_t channel = 0; channel < vor_channels; ++channel) {
                // Separate statements fix the reading order, which C++ leaves open among function
                // arguments.
                const int b0 = in.get();
                const int b1 = in.get();
                const int b2 = in.get();
                const int b3 = in.get();
                grid[grid_index(channel, row)] = cell_from_source(b0, b1, b2, b3);
            }
        }
        // Tested before the end of the file, so that a read error isn't reported as a short file.
        if (in.failed()) {
            out.complain(path, diagnostics::read_error_in_pattern(p, system_error_text(in.read_errno())));
            return load_outcome::failed;
        }
        if (in.reached_end() && !end_reported) {
            end_reported = true;
            const std::uint32_t ends_at = in.bytes_delivered();
            // True when the file stops exactly where pattern p begins: for p = 2, at byte 1168 + 2
            // * 1024 = 3216.
            const bool at_start = ends_at == vor_patterns_at + vor_pattern_bytes * p;
            out.warn(path, diagnostics::ends_in_patterns(ends_at, at_start, p, pattern_count));
        }

        const std::uint16_t packed_length = pack_pattern(grid, workspace.packing.span());
        paragraph_buffer stored = alloc_paragraphs(packed_length);
        if (!stored) {
            // The reader's own text, on the loading line; the run fails either way.
            static_cast<void>(out.print(system_texts::out_of_memory_loading_pattern(p, packed_length)));
            out.complain(path, diagnostics::out_of_memory_storing_pattern(p));
            return load_outcome::failed;
        }
        std::copy_n(workspace.packing.bytes.get(), packed_length, stored.bytes.get());
        s.pattern_data[p] = std::move(stored);
        s.pattern_size[p] = packed_length;
    }
    return load_outcome::loaded;
}

}  // namespace vor2vop
