// The patterns of a VOR file: each source pattern becomes a packed pattern.
#pragma once

#include <string>

#include "io/source_stream.hpp"
#include "vor/reader_workspace.hpp"
#include "vor2vop/messages.hpp"
#include "vor2vop/results.hpp"
#include "vor2vop/song.hpp"

namespace vor2vop {

// The song's cell for one 4-byte source cell. Each argument is a byte 0..255
// or end_of_file for a byte past the end of the file.
cell cell_from_source(int b0, int b1, int b2, int b3);

// Reads pattern_count patterns into s.pattern_data and s.pattern_size, each
// through the workspace's grid and packing buffer: loaded, or failed after a
// diagnostic.
[[nodiscard]] load_outcome read_patterns(source_stream& in, song& s, reader_workspace& workspace,
                                         unsigned pattern_count, const std::string& path, message_sink& out);

}  // namespace vor2vop
