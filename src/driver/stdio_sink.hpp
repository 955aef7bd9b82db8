// Where the programs talk: every part of the library speaks through a
// message sink (vor2vop/messages.hpp); the programs' sink is the process's
// standard streams.
#pragma once

#include <string>

#include "vor2vop/messages.hpp"

namespace vor2vop {

using console = message_sink;

// Standard output carries the progress texts exactly, each flushed as it is
// printed so a terminal shows it while the work it announces goes on;
// standard error one line per warning or error, as format_message gives it.
// A progress text that cannot be written is reported once, as
// "PROGRAM: standard output: write error: ...", and refused.
class stdio_console final : public message_sink {
public:
    explicit stdio_console(std::string program) : program_(std::move(program)) {}
    [[nodiscard]] bool deliver(const message& m) override;

private:
    std::string program_;
    bool output_failed_ = false;
};

// The text of errno value err, for diagnostics.
std::string system_error_text(int err);

}  // namespace vor2vop
