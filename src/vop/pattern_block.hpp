// A pattern block of a VOP file: its length field and its packed pattern,
// bounded by the file and by the largest block the format holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "vop/file_block.hpp"

namespace vor2vop {

class pattern_block {
public:
    // The block that begins at paragraph para of file.
    static pattern_block at(std::span<const std::uint8_t> file, std::uint32_t para);

    // What the block may take: its bytes up to the end of the file or to
    // vop_max_block_bytes, whichever comes first (none when para lies past
    // the end).
    const file_block& room() const { return room_; }
    // Its length field; nothing when the file ends before it.
    std::optional<std::uint16_t> stated_length() const;
    // The packed pattern, as long as the length field says; nothing when the
    // field is missing, shorter than itself, or runs past the end of the file.
    std::optional<std::span<const std::uint8_t>> packed() const;

private:
    explicit pattern_block(file_block room) : room_(room) {}

    file_block room_;
};

// Whether pattern block j of a file is empty: its paragraph is where the next
// block begins (the next pattern block, else the first sample block, else the
// end of the file).
bool pattern_block_is_empty(std::span<const std::uint16_t> pattern_paras, std::size_t j,
                            std::optional<std::uint16_t> first_sample_para, std::size_t file_size);

}  // namespace vor2vop
