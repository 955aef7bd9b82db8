// One run of vopdump, from the command line to the exit status.
#pragma once

#include <span>
#include <string>

#include "programs/common/exit_status.hpp"
#include "vor2vop/messages.hpp"

namespace vor2vop {

// How a run ends: its status (success: every file well formed, the songs the
// same, or --help / --version; failure: a file has problems, or the songs
// differ; trouble: a file that cannot be read, a usage error, memory,
// standard output), and whether the program is to print vopdump's usage
// text on standard error (after a usage error, or without an argument).
struct vopdump_end {
    exit_status status = exit_status::success;
    bool usage_on_stderr = false;
};

// args[0] names the program. Options are parsed as getopt_long does
// (anywhere among the files, "--" ending them, "--pattern=N" or "--pattern
// N", unambiguous abbreviations of the long names); each file is reported in
// turn, under a "==> NAME <==" heading when there are several (--json: one
// line each, no heading), and the status is the worst of them.
vopdump_end run_vopdump(std::span<const std::string> args, message_sink& out);

// The whole process around run_vopdump: its standard streams, a closed pipe
// ending it quietly, memory running out reported; main's exit status.
int run_vopdump_program(int argc, char** argv);

}  // namespace vor2vop
