// One run of vopdump, from the command line to the exit status.
#pragma once

#include <span>
#include <string>

#include "vor2vop/messages.hpp"

namespace vor2vop {

// vopdump's exit statuses, as cmp and diff give theirs.
namespace vopdump_status {
inline constexpr int well_formed = 0;  // every file well formed, the songs the same, or --help / --version
inline constexpr int problems = 1;     // a file has problems, or the songs differ
inline constexpr int trouble = 2;      // a file that cannot be read, a usage error, memory, standard output
}  // namespace vopdump_status

inline constexpr const char* vopdump_usage_text =
    "usage: vopdump FILE.VOP...\n"
    "       vopdump --pattern N FILE.VOP...\n"
    "       vopdump --patterns FILE.VOP...\n"
    "       vopdump --compare SONG.VOR SONG.VOP\n"
    "       vopdump --help | --version\n";

// How a run ends: its status, and whether the program is to print
// vopdump_usage_text on standard error (after a usage error, or without an
// argument).
struct vopdump_end {
    int status = vopdump_status::well_formed;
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
