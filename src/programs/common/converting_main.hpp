// The whole run of a converting program (vor2vop, vop2vor) around its
// command line: the program's signal handling, its standard output as one
// conversion_sink, and memory running out reported, never an abort.
#pragma once

#include <span>
#include <string>

#include "vor2vop/messages.hpp"

namespace vor2vop {

using command_line = int (*)(std::span<const std::string> args, message_sink& out);

// Runs run over argv and gives main's exit status. also_remove, when given,
// removes the temporaries of another library's output files on a signal or
// when memory runs out (see install_signal_handling).
int run_converting_program(const char* program, int argc, char** argv, command_line run,
                           void (*also_remove)() noexcept = nullptr);

}  // namespace vor2vop
