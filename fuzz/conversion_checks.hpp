// The checks the conversion fuzz targets share: what the conversion said for
// the outcome the model expects, and the output read back through vopdump's
// strict check and reader against the model's contents.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "vor_expectation.hpp"

namespace vor2vop::fuzzing {

// The progress texts on standard output (out) and the lines on standard
// error (err) of a conversion of source_name into output_name, for the
// outcome e says: the loading text alone and one error for a refused load;
// both texts and an error naming the limit for a song that does not fit;
// all three texts, and warnings exactly when the source is cut short, for a
// converted song.
void check_messages(const expected_song& e, const std::string& source_name, const std::string& output_name,
                    const std::string& out, const std::string& err);

// The whole output of a converted song: well formed without even a warning,
// read back by the reader, and holding exactly what the model says.
void check_output(const expected_song& e, std::span<const std::uint8_t> file);

}  // namespace vor2vop::fuzzing
