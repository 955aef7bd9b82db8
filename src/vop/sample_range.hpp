// Where a record's sample lies in a VOP file: its length in bytes from its
// data paragraph on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "base/byte_stretch.hpp"
#include "vor2vop/song.hpp"

namespace vor2vop {

class sample_range {
public:
    explicit sample_range(const instrument_record& r);

    std::size_t begin() const { return begin_; }
    std::size_t length() const { return length_; }
    // Its bytes in file; nothing when they run past the end.
    std::optional<std::span<const std::uint8_t>> in(std::span<const std::uint8_t> file) const;
    // The part of it that lies inside a file of file_size bytes.
    byte_stretch within(std::size_t file_size) const;

private:
    std::size_t begin_;
    std::size_t length_;
};

}  // namespace vor2vop
