/*
 * Writes the program's texts to stdout and its diagnostics to stderr, flushing stdout in both
 * cases so that the two keep their order.
 */
#include "io/console.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vor2vop {

int stdio_console::print(std::string_view text) {
    // Cleared so that an older errno isn't returned; EIO stands in when a failed write sets none.
    errno = 0;
    const bool queued = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) == 0 && queued) return 0;
    return errno != 0 ? errno : EIO;
}

void stdio_console::complain(std::string_view subject, std::string_view what) {
    std::fflush(stdout);
    std::string line = program_;
    line += ": ";
    if (!subject.empty()) {
        line += subject;
        line += ": ";
    }
    line += what;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

std::string system_error_text(int err) { return std::strerror(err); }

}  // namespace vor2vop
