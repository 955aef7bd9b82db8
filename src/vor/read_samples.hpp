// The sample pass: a second opening of the source fetches each sample block.
#pragma once

#include <string>

#include "io/input.hpp"
#include "io/source_file.hpp"
#include "vor2vop/messages.hpp"
#include "vor2vop/results.hpp"
#include "vor2vop/song.hpp"

namespace vor2vop {

// Loads sample_data for every source slot whose length is not 0, from byte
// data_para * 16 of the source, opened once more. Bytes past its end stay
// zero. A file must be the one the first pass read, unchanged (`first`); a
// file replaced or changed since is refused. Gives loaded, or failed after a
// diagnostic.
[[nodiscard]] load_outcome read_samples(song& s, const input& source, const file_identity& first, message_sink& out);

}  // namespace vor2vop
