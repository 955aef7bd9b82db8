#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <io.h>
#include <windows.h>

#include "programs/common/console.hpp"

namespace vor2vop {

namespace {

bool is_console(DWORD which) {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(which), &mode) != 0;
}

UINT code_page_before = 0;

extern "C" void restore_code_page() {
    if (code_page_before != 0) ::SetConsoleOutputCP(code_page_before);
}

}  // namespace

void prepare_standard_streams() {
    // Text mode would turn every "\n" into "\r\n".
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // A console shows the UTF-8 of names in any script only in its UTF-8
    // code page; the one it had comes back when the program ends.
    if ((is_console(STD_OUTPUT_HANDLE) || is_console(STD_ERROR_HANDLE)) && ::GetConsoleOutputCP() != CP_UTF8) {
        code_page_before = ::GetConsoleOutputCP();
        if (::SetConsoleOutputCP(CP_UTF8)) std::atexit(restore_code_page);
    }
}

// isatty says yes for NUL and any other character device; only a console
// has a console mode.
bool standard_output_is_terminal() { return is_console(STD_OUTPUT_HANDLE); }

int write_standard_output(std::string_view text) {
    const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) return ERROR_INVALID_HANDLE;
    while (!text.empty()) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 30));
        DWORD wrote = 0;
        if (!::WriteFile(out, text.data(), want, &wrote, nullptr)) {
            const DWORD err = ::GetLastError();
            return static_cast<int>(err != 0 ? err : ERROR_WRITE_FAULT);
        }
        if (wrote == 0) return ERROR_WRITE_FAULT;
        text.remove_prefix(wrote);
    }
    return 0;
}

void write_standard_error(const char* text, std::size_t length) noexcept {
    const HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
    while (length > 0 && err != nullptr && err != INVALID_HANDLE_VALUE) {
        DWORD wrote = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(length, 1u << 30));
        if (!::WriteFile(err, text, want, &wrote, nullptr) || wrote == 0) return;
        text += wrote;
        length -= wrote;
    }
}

// The C library keeps the system's own code of a failed call apart from errno.
int standard_stream_error() {
    const unsigned long err = _doserrno;
    return err != 0 ? static_cast<int>(err) : ERROR_WRITE_FAULT;
}

}  // namespace vor2vop
