// One run of vopdump, from the command line to the exit status.
#pragma once

#include <span>
#include <string>

#include "vor2vop/messages.hpp"

namespace vor2vop {

inline constexpr const char* vopdump_usage_text =
    "usage: vopdump FILE.VOP\n"
    "       vopdump --pattern N FILE.VOP\n"
    "       vopdump --patterns FILE.VOP\n"
    "       vopdump --compare SONG.VOR SONG.VOP\n"
    "       vopdump --help | --version\n";

// args[0] names the program. Returns the exit status: 0 for a well-formed
// file (or the same song, or the usage, help or version text), 1 otherwise.
int run_vopdump(std::span<const std::string> args, message_sink& out);

}  // namespace vor2vop
