#include "vop/file_kind.hpp"

#include <algorithm>

#include "base/little_endian.hpp"

namespace vor2vop {

bool has_vop_signature(vop_header_span header) {
    const auto stored = header.subspan<vop_signature_at, vop_signature.size()>();
    return std::equal(vop_signature.begin(), vop_signature.end(), stored.begin());
}

bool has_vop_fixed_values(vop_header_span header) {
    const auto zero = [&](const zero_bytes& z) {
        return std::all_of(header.begin() + static_cast<std::ptrdiff_t>(z.begin),
                           header.begin() + static_cast<std::ptrdiff_t>(z.end), [](std::uint8_t b) { return b == 0; });
    };
    return load_u16(header.subspan(vop_pattern_table_para_at)) == vop_pattern_table_para &&
           header[vop_fixed_byte_at] == vop_fixed_byte &&
           load_u16(header.subspan(vop_fixed_word_at)) == vop_fixed_word &&
           std::all_of(vop_header_zeros.begin(), vop_header_zeros.end(), zero);
}

bool looks_like_vop(std::span<const std::uint8_t> file) {
    if (file.size() < vop_header_bytes) return false;
    const vop_header_span header = file.first<vop_header_bytes>();
    return has_vop_signature(header) || has_vop_fixed_values(header);
}

}  // namespace vor2vop
