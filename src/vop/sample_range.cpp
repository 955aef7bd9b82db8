/*
 * Turns a record's paragraph and length into a byte range, either refused or clipped when the file
 * is too short.
 */
#include "vop/sample_range.hpp"

#include <algorithm>

#include "vop/file_block.hpp"

namespace vor2vop {

sample_range::sample_range(const instrument_record& r) : begin_(byte_of(r.data_para)), length_(r.length) {}

std::optional<std::span<const std::uint8_t>> sample_range::in(std::span<const std::uint8_t> file) const {
    if (!fits(file.size(), begin_, length_)) return std::nullopt;
    return file.subspan(begin_, length_);
}

byte_stretch sample_range::within(std::size_t file_size) const {
    const std::size_t begin = std::min(begin_, file_size);
    // With 1800 bytes, a sample of 500 at 1600 gives {1600, 1800}; one at 2000 gives the empty
    // {1800, 1800}.
    return {begin, begin + std::min(length_, file_size - begin)};
}

}  // namespace vor2vop
