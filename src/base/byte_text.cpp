/*
 * Builds hexadecimal text from the lowest digit up, then pads it with zeros.
 */
#include "base/byte_text.hpp"

namespace vor2vop {

std::string hex(unsigned value, std::size_t digits) {
    std::string text;
    // The body runs once even for 0, giving "0".
    do {
        text.insert(text.begin(), hex_digits[value & 15]);
        value >>= 4;
    } while (value != 0);
    if (text.size() < digits) text.insert(0, digits - text.size(), '0');
    return text;
}

}  // namespace vor2vop
