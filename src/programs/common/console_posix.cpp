#include <unistd.h>

#include <cerrno>

#include "programs/common/console.hpp"

namespace vor2vop {

void prepare_standard_streams() {}

bool standard_output_is_terminal() { return ::isatty(STDOUT_FILENO) == 1; }

int write_standard_output(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

void write_standard_error(const char* text, std::size_t length) noexcept {
    while (length > 0) {
        const ssize_t wrote = ::write(STDERR_FILENO, text, length);
        if (wrote <= 0) return;
        text += wrote;
        length -= static_cast<std::size_t>(wrote);
    }
}

int standard_stream_error() { return errno != 0 ? errno : EIO; }

}  // namespace vor2vop
