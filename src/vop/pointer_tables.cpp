/*
 * Copies a table of little-endian paragraph numbers out of the file, so later lookups need no file
 * access.
 */
#include "vop/pointer_tables.hpp"

#include "base/little_endian.hpp"
#include "vop/file_block.hpp"

namespace vor2vop {

std::optional<pointer_table> pointer_table::at(std::span<const std::uint8_t> file, std::uint32_t para,
                                               std::size_t count) {
    const std::size_t at = byte_of(para);
    // Must precede subspan, whose behaviour is undefined when the range passes the end of the
    // file.
    if (!fits(file.size(), at, bytes_for(count))) return std::nullopt;
    const std::span<const std::uint8_t> table = file.subspan(at, bytes_for(count));
    std::vector<std::uint16_t> paras(count);
    for (std::size_t i = 0; i < count; ++i) paras[i] = load_u16(table.subspan(vop_pointer_bytes * i));
    return pointer_table(at, std::move(paras));
}

}  // namespace vor2vop
