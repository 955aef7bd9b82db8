// The sample pass: a second opening of the source fetches each sample block.
#pragma once

#include <string>

#include "io/positional_source.hpp"
#include "vor2vop/messages.hpp"
#include "vor2vop/song.hpp"

namespace vor2vop {

// Loads sample_data for every source slot whose length is not 0, from byte
// data_para * 16 of the file. Bytes past the end of the file stay zero. The
// file must be the one the first pass read, unchanged (`first`); a file
// replaced or changed since is refused. Returns load_ok or load_failed.
int read_samples(song& s, const std::string& path, const file_identity& first, message_sink& out);

// The same over a source already opened (on a file or on bytes); name is the
// subject of its messages.
int read_samples_from(song& s, positional_source& source, const std::string& name, message_sink& out);

}  // namespace vor2vop
