/*
 * Progress texts go to standard output unchanged, other messages to standard error as formatted
 * lines. The first failed progress write sets a flag that refuses later ones.
 */
#include "driver/stdio_sink.hpp"

#include <cerrno>
#include <cstdio>

#include "io/system_error_text.hpp"

namespace vor2vop {

namespace {

void write_line(std::FILE* stream, const std::string& line) { std::fwrite(line.data(), 1, line.size(), stream); }

}  // namespace

bool stdio_sink::deliver(const message& m) {
    if (m.kind != message_kind::progress) {
        // Standard output first, so that both streams on one terminal keep
        // their order.
        std::fflush(stdout);
        write_line(stderr, format_message(program_, m));
        return true;
    }
    if (output_failed_) return false;
    // Cleared so that an errno left by earlier work is not reported; EIO stands in when the
    // failure sets none.
    errno = 0;
    const bool queued = std::fwrite(m.text.data(), 1, m.text.size(), stdout) == m.text.size();
    // fwrite may only have filled the buffer, so success needs the flush as well.
    if (std::fflush(stdout) == 0 && queued) return true;
    const int err = errno != 0 ? errno : EIO;
    output_failed_ = true;
    write_line(stderr,
               format_message(program_,
                              {message_kind::error, "standard output", {}, "write error: " + system_error_text(err)}));
    return false;
}

}  // namespace vor2vop
