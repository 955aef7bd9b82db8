// The order block of a VOP file: its prefix and its counted entries, bounded
// by the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "vop/file_block.hpp"
#include "vop/vop_format.hpp"

namespace vor2vop {

class order_block {
public:
    // The block of count entries at paragraph para of file; nothing when it
    // runs past the end.
    static std::optional<order_block> at(std::span<const std::uint8_t> file, std::uint32_t para, std::size_t count);

    // Where entry i begins in the block.
    static constexpr std::size_t entry_at(std::size_t i) { return vop_order_prefix_bytes + order_entry_bytes * i; }

    // All of its bytes, and where they lie in the file.
    const file_block& block() const { return block_; }
    std::size_t size() const { return count_; }
    std::span<const std::uint8_t, vop_order_prefix_bytes> prefix() const {
        return block_.bytes.first<vop_order_prefix_bytes>();
    }
    std::span<const std::uint8_t, order_entry_bytes> entry(std::size_t i) const {
        return block_.bytes.subspan(entry_at(i)).first<order_entry_bytes>();
    }
    std::uint8_t pattern(std::size_t i) const { return block_.bytes[entry_at(i)]; }

private:
    order_block(file_block block, std::size_t count) : block_(block), count_(count) {}

    file_block block_;
    std::size_t count_;
};

}  // namespace vor2vop
