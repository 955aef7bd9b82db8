// Reading one VOR song into the song model.
#pragma once

#include "io/input.hpp"
#include "io/source_file.hpp"
#include "vor/reader_workspace.hpp"
#include "vor2vop/messages.hpp"
#include "vor2vop/results.hpp"
#include "vor2vop/song.hpp"

namespace vor2vop {

// Reads the source into s, which must be in its initial state, working in
// workspace (make_reader_workspace), in two passes: the fixed part and the
// patterns in one, then, on a second opening, the samples. Standard output
// gets only the out-of-memory texts; problems and warnings go to out.complain
// with the source's name as the subject.
[[nodiscard]] load_outcome load_song(song& s, reader_workspace& workspace, const input& source, message_sink& out);

// The first of load_song's two passes: opens the source, reads the fixed
// part and the patterns, and closes it again; `opened` gets the file as it
// was opened. read_samples (read_samples.hpp) is the second.
[[nodiscard]] load_outcome read_sequential_pass(song& s, reader_workspace& workspace, const input& source,
                                                message_sink& out, file_identity& opened);

}  // namespace vor2vop
