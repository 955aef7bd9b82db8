// Reading one VOR song into the song model.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "io/source_file.hpp"
#include "vor/reader_workspace.hpp"
#include "vor2vop/conversion_result.hpp"
#include "vor2vop/messages.hpp"
#include "vor2vop/song.hpp"

namespace vor2vop {

// Reads the file at path into s, which must be in its initial state, working
// in workspace (make_reader_workspace), and returns one of the load_ codes
// (vor2vop/conversion_result.hpp). Standard output gets only the out-of-memory texts; problems
// and warnings go to out.complain with path as the subject.
[[nodiscard]] int load_song(song& s, reader_workspace& workspace, const std::string& path, message_sink& out);

// load_song over a source held in memory: both passes read bytes as they
// would read a file holding them, and every message is the same, with name
// where load_song names the file.
[[nodiscard]] int load_song_from_bytes(song& s, reader_workspace& workspace, std::span<const std::uint8_t> bytes,
                                       const std::string& name, message_sink& out);

// The first of load_song's two passes: opens path, reads the fixed part and
// the patterns, and closes it again; `opened` gets the file as it was opened.
// read_samples (read_samples.hpp) is the second.
int read_sequential_pass(song& s, reader_workspace& workspace, const std::string& path, message_sink& out,
                         file_identity& opened);

}  // namespace vor2vop
