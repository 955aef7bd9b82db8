// A stretch of a file's bytes, [begin, end): what the way back leaves out of
// its reading and copies straight from the source.
#pragma once

#include <cstddef>

namespace vor2vop {

struct byte_stretch {
    std::size_t begin = 0, end = 0;

    std::size_t size() const { return end - begin; }
    friend bool operator==(const byte_stretch&, const byte_stretch&) = default;
};

}  // namespace vor2vop
