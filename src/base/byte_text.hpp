// Bytes as text: printable ASCII as it is, numbers in hexadecimal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vor2vop {

// Printable ASCII, which names and signatures show as they are.
inline constexpr bool printable(std::uint8_t b) { return b >= 0x20 && b < 0x7F; }

inline constexpr char hex_digits[] = "0123456789ABCDEF";

// Upper-case hexadecimal, at least digits wide.
std::string hex(unsigned value, std::size_t digits);

}  // namespace vor2vop
