// The programs' message sinks: the process's standard streams. The library
// speaks only through a message_sink (vor2vop/messages.hpp); these belong to
// the programs.
#pragma once

#include <string>

#include "vor2vop/messages.hpp"

namespace vor2vop {

// vopdump's streams. Standard output carries the progress texts exactly,
// each flushed as it is printed; standard error one line per warning or
// error, as format_message gives it. A progress text that cannot be written
// is reported once, as "PROGRAM: standard output: write error: ...", and
// refused.
class stdio_sink final : public message_sink {
public:
    explicit stdio_sink(std::string program) : program_(std::move(program)) {}
    [[nodiscard]] bool deliver(const message& m) override;

private:
    std::string program_;
    bool output_failed_ = false;
};

// vor2vop's streams, whose standard output never decides a conversion: no
// progress text is refused. On a terminal each text is written as it is
// printed, so that "Loading ..." shows while the song loads; otherwise the
// texts are kept and written by finish() in one write, so that runs sharing
// a pipe never mix their lines. Warnings and errors go to standard error at
// once, one line each.
class conversion_sink final : public message_sink {
public:
    conversion_sink(std::string program, bool terminal) : program_(std::move(program)), terminal_(terminal) {}
    [[nodiscard]] bool deliver(const message& m) override;
    // Writes the kept texts. False, after "PROGRAM: standard output: write
    // error: ..." on standard error, when any text could not be written.
    [[nodiscard]] bool finish();

private:
    void write_out(const std::string& text);

    std::string program_;
    bool terminal_;
    std::string kept_;
    int output_error_ = 0;  // errno of the first failed write to standard output
};

}  // namespace vor2vop
