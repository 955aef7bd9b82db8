// File names in diagnostics, which must stay one line each. Inline, so that
// the programs' own code uses it without reaching into the library.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace vor2vop {

namespace quoting {

inline bool is_control(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

// One control character inside $'...'.
inline void append_escape(std::string& out, char c) {
    switch (c) {
    case '\a': out += "\\a"; return;
    case '\b': out += "\\b"; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\v': out += "\\v"; return;
    case '\f': out += "\\f"; return;
    case '\r': out += "\\r"; return;
    case '\x1b': out += "\\e"; return;
    default: break;
    }
    const auto byte = static_cast<unsigned char>(c);
    out += '\\';
    out += static_cast<char>('0' + (byte >> 6));
    out += static_cast<char>('0' + ((byte >> 3) & 7));
    out += static_cast<char>('0' + (byte & 7));
}

}  // namespace quoting

// name as it stands when it holds no control character (a byte below 0x20,
// or 0x7f); otherwise as a shell would write it, printable runs in single
// quotes and control characters in $'...': "a\nb" gives 'a'$'\n''b'.
inline std::string quoted_name(std::string_view name) {
    // Not std::ranges::none_of: the page's C++ library (Emscripten's) lacks it.
    if (std::none_of(name.begin(), name.end(), quoting::is_control)) return std::string(name);
    std::string out;
    std::size_t i = 0;
    while (i < name.size()) {
        const bool control = quoting::is_control(name[i]);
        std::size_t end = i;
        while (end < name.size() && quoting::is_control(name[end]) == control) ++end;
        if (control) {
            out += "$'";
            for (std::size_t j = i; j < end; ++j) quoting::append_escape(out, name[j]);
            out += '\'';
        } else {
            out += '\'';
            for (std::size_t j = i; j < end; ++j) {
                // A quote ends the quoted run, stands escaped, and opens another.
                out += name[j] == '\'' ? std::string_view("'\\''") : std::string_view(&name[j], 1);
            }
            out += '\'';
        }
        i = end;
    }
    return out;
}

}  // namespace vor2vop
