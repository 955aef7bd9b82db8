// What the two converting programs share around their work: the exit
// statuses, printing a text, and saying which arguments go unused.
#pragma once

#include <span>
#include <string>

#include "vor2vop/messages.hpp"

namespace vor2vop {

inline constexpr int exit_ok = 0;
inline constexpr int exit_failure = 1;
inline constexpr int exit_usage = 2;  // the command line asks for something the program does not do

// Prints text on standard output: exit_ok, or exit_failure when it can't.
int print_text(message_sink& out, const std::string& text);

// Says which arguments after the source go unused: one run converts one song.
void warn_of_ignored(std::span<const std::string> ignored, message_sink& out);

}  // namespace vor2vop
