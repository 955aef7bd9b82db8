/*
 * Copies a name field byte by byte; a field without a zero is taken whole.
 */
#include "report/text_columns.hpp"

namespace vor2vop {

std::string name_text(std::span<const std::uint8_t> field) {
    std::string text;
    for (const std::uint8_t b : field) {
        if (b == 0) break;
        text += printable(b) ? static_cast<char>(b) : '?';
    }
    return text;
}

}  // namespace vor2vop
