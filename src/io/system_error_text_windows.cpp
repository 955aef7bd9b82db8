/*
 * Fetches Windows' message for an error code, converts it to UTF-8 and trims its end, falling back
 * on a text made from the number when nothing remains.
 */
#include <string>

#include <windows.h>

#include "base/diagnostics.hpp"
#include "io/system_error_text.hpp"
#include "io/windows_text.hpp"

namespace vor2vop {

std::string system_error_text(int err) {
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in text, hence the cast and the
    // LocalFree below. Placeholders such as %1 stay as they are, since no arguments are passed.
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, static_cast<DWORD>(err), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                         reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message;
    if (length > 0 && text != nullptr) message = utf8_from_wide({text, length});
    if (text != nullptr) ::LocalFree(text);
    // One line without its end and final period, as the other diagnostics are.
    while (!message.empty() &&
           (message.back() == '\n' || message.back() == '\r' || message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    if (message.empty()) message = diagnostics::system_error_number(static_cast<unsigned long>(err));
    return message;
}

}  // namespace vor2vop
