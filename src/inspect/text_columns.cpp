/*
 * Turns numbers and name fields into text for tables.
 */
#include "inspect/text_columns.hpp"

namespace vor2vop {

std::string hex(unsigned value, std::size_t digits) {
    std::string text;
    // Lowest digit first, each put in front; the body runs once even for 0. With digits 4, 0x12
    // gives "12", then "0012".
    do {
        text.insert(text.begin(), hex_digits[value & 15]);
        value >>= 4;
    } while (value != 0);
    if (text.size() < digits) text.insert(0, digits - text.size(), '0');
    return text;
}

std::string shown_name(std::span<const std::uint8_t> field) {
    std::string text;
    for (const std::uint8_t b : field) {
        if (b == 0) break;
        text += printable(b) ? static_cast<char>(b) : '?';
    }
    return text;
}

}  // namespace vor2vop
