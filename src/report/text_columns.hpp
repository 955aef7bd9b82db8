// Small text helpers for vopdump's tables.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "base/byte_text.hpp"

namespace vor2vop {

inline std::string pad_left(std::string text, std::size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

inline std::string pad_right(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// A name field (song, tracker or sample name) as vopdump shows it: the bytes
// before the first zero, '?' for any byte outside printable ASCII.
std::string name_text(std::span<const std::uint8_t> field);

}  // namespace vor2vop
