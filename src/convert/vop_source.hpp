// The source of the way back read for the check, its samples left in the
// file: the check never reads a sample block's bytes, and the output gets
// them by a copy from the file.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "io/partial_file.hpp"
#include "vor/vor_placement.hpp"
#include "vor2vop/messages.hpp"

namespace vor2vop {

// The file at path read but for the insides of the sample blocks that its
// records name, where they name any; or null, with failed set after a
// diagnostic where the file can't be opened or memory runs out, and clear
// where a read failed or came short: the caller then reads it whole.
std::unique_ptr<partial_file> read_all_but_samples(const std::string& path, std::size_t limit, message_sink& out,
                                                   bool& failed);

// Fills in the samples (views of file's bytes, each beginning at
// sample_at[slot]) that the comparison for sharing a block reads beyond their
// heads: those with an earlier or later one of the same length and head. The
// comparison of two samples stops at their first differing byte, which for
// all others lies in the heads, so it finds what it would in the whole file.
// False when a read failed or came short.
[[nodiscard]] bool fill_samples_alike(partial_file& file, const vor_samples& samples,
                                      const vor_sample_offsets& sample_at);

}  // namespace vor2vop
