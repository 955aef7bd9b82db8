/*
 * Bounds a pattern block by the file and decides how much of it is the packed pattern. The block's
 * room is cut first; the length field and the packed bytes are then read within that room, never
 * from the file directly.
 */
#include "vop/pattern_block.hpp"

#include <algorithm>

#include "base/little_endian.hpp"
#include "codec/packed_format.hpp"
#include "vop/vop_format.hpp"

namespace vor2vop {

pattern_block pattern_block::at(std::span<const std::uint8_t> file, std::uint32_t para) {
    const std::size_t begin = byte_of(para);
    // A paragraph past the end gives an empty room rather than an error; stated_length then finds
    // no field and returns nothing.
    if (begin > file.size()) return pattern_block({{}, begin});
    const std::size_t room = std::min<std::size_t>(file.size() - begin, vop_max_block_bytes);
    return pattern_block({file.subspan(begin, room), begin});
}

std::optional<std::uint16_t> pattern_block::stated_length() const {
    if (room_.bytes.size() < packed_length_bytes) return std::nullopt;
    return load_u16(room_.bytes);
}

std::optional<std::span<const std::uint8_t>> pattern_block::packed() const {
    const std::optional<std::uint16_t> length = stated_length();
    if (!length || *length < packed_length_bytes || *length > room_.bytes.size()) return std::nullopt;
    return room_.bytes.first(*length);
}

bool pattern_block_is_empty(std::span<const std::uint16_t> pattern_paras, std::size_t j,
                            std::optional<std::uint16_t> first_sample_para, std::size_t file_size) {
    const std::uint16_t para = pattern_paras[j];
    // Only the neighbouring pointer is compared, so in a run of equal pointers just the last
    // pattern can hold data.
    if (j + 1 < pattern_paras.size()) return para == pattern_paras[j + 1];
    if (first_sample_para) return para == *first_sample_para;
    return byte_of(para) >= file_size;
}

}  // namespace vor2vop
