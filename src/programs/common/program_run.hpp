// What the two converting programs share around their work: the exit
// statuses, printing a text, refusing a command line, saying which arguments
// go unused, the output named on the command line, and a quiet run.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "vor2vop/messages.hpp"

namespace vor2vop {

namespace conversion_status {
inline constexpr int ok = 0;           // converted, or the usage, help or version text shown
inline constexpr int failed = 1;       // the conversion failed, or standard output could not be written
inline constexpr int usage_error = 2;  // an unknown option; nothing was opened
}  // namespace conversion_status

// Prints text on standard output: ok, or failed when it can't.
int print_text(message_sink& out, const std::string& text);

// "PROGRAM: WHAT; see PROGRAM --help" on standard error: usage_error.
int refuse_command_line(message_sink& out, std::string_view program, const std::string& what);

// Says which arguments after the source go unused: one run converts one song.
void warn_of_ignored(std::span<const std::string> ignored, message_sink& out);

// Whether the folder that an output named on the command line goes into
// exists; false after "PROGRAM: FOLDER: no such folder" when it does not,
// for the folder is not made.
bool output_folder_exists(const std::string& output, message_sink& out);

// A quiet run's sink: warnings and errors go on to `to`, progress texts
// nowhere.
class quiet_sink final : public message_sink {
public:
    explicit quiet_sink(message_sink& to) : to_(to) {}
    [[nodiscard]] bool deliver(const message& m) override { return m.kind == message_kind::progress || to_.deliver(m); }

private:
    message_sink& to_;
};

}  // namespace vor2vop
