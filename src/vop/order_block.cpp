/*
 * Checks prefix and entries against the file once, so the accessors test nothing further and need
 * an index below size().
 */
#include "vop/order_block.hpp"

namespace vor2vop {

std::optional<order_block> order_block::at(std::span<const std::uint8_t> file, std::uint32_t para, std::size_t count) {
    const std::size_t offset = byte_of(para);
    const std::size_t length = order_block_bytes(static_cast<std::uint32_t>(count));
    if (!fits(file.size(), offset, length)) return std::nullopt;
    return order_block({file.subspan(offset, length), offset}, count);
}

}  // namespace vor2vop
