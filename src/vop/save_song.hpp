// Writing the song as a VOP file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io/write_output.hpp"
#include "vor2vop/messages.hpp"
#include "vor2vop/song.hpp"

namespace vor2vop {

// Writes s to path, front to back in one pass. The file appears whole or not
// at all: on any failure the result is save_failed (io/write_output.hpp), a diagnostic goes to
// out.complain, and an existing file at path is untouched. A song the format
// can't hold is refused before any file is created. Prints nothing on
// standard output.
[[nodiscard]] int save_song(const song& s, const std::string& path, message_sink& out);

// The same file's bytes, appended to bytes instead of written anywhere; name
// is the subject of a refusal. Every byte is the one save_song writes.
[[nodiscard]] int save_song_to_bytes(const song& s, const std::string& name, message_sink& out,
                                     std::vector<std::uint8_t>& bytes);

}  // namespace vor2vop
