// Windows only: the system's wide strings met from the UTF-8 that the rest
// of the project speaks, and paths in the form the wide calls take.
#pragma once

#include <string>
#include <string_view>

namespace vor2vop {

// UTF-16 of UTF-8 text; bytes that are not UTF-8 become U+FFFD.
std::wstring wide_from_utf8(std::string_view text);
// UTF-8 of UTF-16 text; a lone surrogate becomes U+FFFD.
std::string utf8_from_wide(std::wstring_view text);

// The UTF-8 path as the wide file calls take it. A path as long as the
// system's old limit of 260 characters or longer is made absolute and given
// the "\\?\" prefix, which lifts that limit; shorter ones stay as they are,
// so that they keep meaning what they mean to every other program.
std::wstring windows_path(const std::string& path);

}  // namespace vor2vop
