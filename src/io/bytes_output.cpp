/*
 * Gathers the output in one vector: append adds at its end, while copy reads straight into a given
 * offset.
 */
#include "io/bytes_output.hpp"

#include "io/source_file.hpp"

namespace vor2vop {

void append_ranges(std::vector<std::uint8_t>& bytes, std::span<const byte_range> ranges) {
    for (const byte_range range : ranges) bytes.insert(bytes.end(), range.begin(), range.end());
}

bool bytes_output::begin(std::uint64_t bytes) {
    // Reserves room only; the size stays as it is, so append still starts at the old end.
    bytes_.reserve(bytes_.size() + static_cast<std::size_t>(bytes));
    return true;
}

bool bytes_output::append(std::span<const byte_range> ranges) {
    append_ranges(bytes_, ranges);
    return true;
}

copy_outcome bytes_output::copy(const source_file& source, const copied_stretch& stretch, int& source_error) {
    const auto at = static_cast<std::size_t>(stretch.to);
    // Growth fills with zeros, so a gap before the stretch reads as zero: 10 bytes held and 4
    // copied to 20 make 24. The vector stays grown when the read then fails or comes short.
    if (bytes_.size() < at + stretch.length) bytes_.resize(at + stretch.length);
    const std::int64_t got = source.read_at(stretch.from, std::span(bytes_).subspan(at, stretch.length));
    if (got < 0) {
        source_error = source.read_error();
        return copy_outcome::source_failed;
    }
    if (static_cast<std::size_t>(got) < stretch.length) return copy_outcome::source_ended;
    return copy_outcome::copied;
}

}  // namespace vor2vop
