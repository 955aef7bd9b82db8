// Small text helpers for vopdump's tables.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "vor2vop/vopfile.hpp"

namespace vor2vop {

inline std::string pad_left(std::string text, std::size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

inline std::string pad_right(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// Printable ASCII, which names and signatures show as they are.
inline constexpr bool printable(std::uint8_t b) { return b >= 0x20 && b < 0x7F; }

inline constexpr char hex_digits[] = "0123456789ABCDEF";

// Upper-case hexadecimal, at least digits wide.
std::string hex(unsigned value, std::size_t digits);

// shown_name, the name fields as text: vor2vop/vopfile.hpp.

}  // namespace vor2vop
