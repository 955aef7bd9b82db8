/*
 * Two sinks that put progress texts on standard output and other messages on standard error.
 * stdio_sink writes and flushes each text at once and refuses further ones after a failure, while
 * conversion_sink accepts everything and tells of a failed write only in finish(), so finish() has
 * to follow the last message.
 */
#include "programs/common/stdio_sink.hpp"

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "base/diagnostics.hpp"
#include "io/system_error_text.hpp"
#include "programs/common/console.hpp"
#include "programs/common/signals.hpp"

namespace vor2vop {

namespace {

void write_line(std::FILE* stream, const std::string& line) { std::fwrite(line.data(), 1, line.size(), stream); }

std::string write_error(std::string_view program, int err) {
    return format_message(program, {message_kind::error,
                                    std::string(diagnostics::standard_output),
                                    {},
                                    diagnostics::write_error(system_error_text(err))});
}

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
    errno = 0;
    // A full count from fwrite may only mean that the text is buffered, so the flush decides too.
    const bool queued = std::fwrite(m.text.data(), 1, m.text.size(), stdout) == m.text.size();
    if (std::fflush(stdout) == 0 && queued) return true;
    output_failed_ = true;
    const int err = standard_stream_error();
    // This call may not return, so the error line comes after it.
    end_quietly_if_output_closed(err);
    write_line(stderr, write_error(program_, err));
    return false;
}

bool conversion_sink::deliver(const message& m) {
    if (m.kind != message_kind::progress) {
        write_line(stderr, format_message(program_, m));
    } else if (terminal_) {
        write_out(m.text);
    } else {
        kept_ += m.text;
    }
    return true;
}

void conversion_sink::write_out(const std::string& text) {
    // After a failure later texts are dropped, which keeps the first error for finish().
    if (output_error_ == 0) output_error_ = write_standard_output(text);
}

bool conversion_sink::finish() {
    // On a terminal kept_ is empty, and the result rests on the earlier writes.
    write_out(kept_);
    kept_.clear();
    if (output_error_ == 0) return true;
    write_line(stderr, write_error(program_, output_error_));
    return false;
}

}  // namespace vor2vop
