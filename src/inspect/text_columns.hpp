// Small text helpers for vopdump's tables.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "base/byte_text.hpp"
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

// shown_name, the name fields as text: vor2vop/vopfile.hpp.

}  // namespace vor2vop
