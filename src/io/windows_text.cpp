#include "io/windows_text.hpp"

#include <climits>

#include <windows.h>

namespace vor2vop {

std::wstring wide_from_utf8(std::string_view text) {
    if (text.empty() || text.size() > INT_MAX) return {};
    const int length = static_cast<int>(text.size());
    const int needed = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    if (needed <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), needed);
    return wide;
}

std::string utf8_from_wide(std::wstring_view text) {
    if (text.empty() || text.size() > INT_MAX) return {};
    const int length = static_cast<int>(text.size());
    const int needed = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return {};
    std::string narrow(static_cast<std::size_t>(needed), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, narrow.data(), needed, nullptr, nullptr);
    return narrow;
}

std::wstring windows_path(const std::string& path) {
    std::wstring wide = wide_from_utf8(path);
    // Leave room for the temporary's name that an output file adds beside it.
    constexpr std::size_t short_enough = MAX_PATH - 20;
    if (wide.size() < short_enough || wide.starts_with(LR"(\\?\)") || wide.starts_with(LR"(\\.\)")) return wide;
    const DWORD needed = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return wide;
    std::wstring full(needed, L'\0');
    const DWORD got = ::GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    if (got == 0 || got >= needed) return wide;
    full.resize(got);
    if (full.starts_with(LR"(\\.\)") || full.starts_with(LR"(\\?\)")) return full;  // a device, as given
    if (full.starts_with(LR"(\\)")) return LR"(\\?\UNC\)" + full.substr(2);         // \\server\share\...
    return LR"(\\?\)" + full;
}

}  // namespace vor2vop
