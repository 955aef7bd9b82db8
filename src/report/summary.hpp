// The summary of a well-formed VOP file: names, tempo, counts, the order
// list and the instrument table.
#pragma once

#include <cstddef>
#include <string>

#include "vop/vop_format.hpp"
#include "vor2vop/song.hpp"

namespace vor2vop {

// name is the file's name as given; s is the song parse_vop read from the
// file whose header is h and whose length is file_bytes.
std::string summary(const std::string& name, std::size_t file_bytes, const vop_header& h, const song& s);

}  // namespace vor2vop
