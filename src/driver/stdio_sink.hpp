// The programs' message sink: the process's standard streams. The library
// speaks only through a message_sink (vor2vop/messages.hpp); this one belongs
// to the programs.
#pragma once

#include <string>

#include "vor2vop/messages.hpp"

namespace vor2vop {

// Standard output carries the progress texts exactly, each flushed as it is
// printed so a terminal shows it while the work it announces goes on;
// standard error one line per warning or error, as format_message gives it.
// A progress text that cannot be written is reported once, as
// "PROGRAM: standard output: write error: ...", and refused.
class stdio_sink final : public message_sink {
public:
    explicit stdio_sink(std::string program) : program_(std::move(program)) {}
    [[nodiscard]] bool deliver(const message& m) override;

private:
    std::string program_;
    bool output_failed_ = false;
};

}  // namespace vor2vop
