// What the two converting programs share around their work: printing a
// text, refusing a command line, saying which arguments go unused, the
// output named on the command line, and a quiet run.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "programs/common/exit_status.hpp"
#include "vor2vop/messages.hpp"

namespace vor2vop {

// Prints text on standard output: success, or failure when it can't.
exit_status print_text(message_sink& out, const std::string& text);

// "PROGRAM: WHAT; see PROGRAM --help" on standard error: trouble, nothing
// having been opened.
exit_status refuse_command_line(message_sink& out, std::string_view program, const std::string& what);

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
