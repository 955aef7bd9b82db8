// The whole run of a converting program (vor2vop, vop2vor) around its
// command line: the program's signal handling, its standard output as one
// conversion_sink, and memory running out reported, never an abort.
#pragma once

#include <span>
#include <string>

#include "programs/common/exit_status.hpp"
#include "vor2vop/messages.hpp"

namespace vor2vop {

using command_line = exit_status (*)(std::span<const std::string> args, message_sink& out);

// Runs run over argv and gives main's exit status.
int run_converting_program(const char* program, int argc, char** argv, command_line run);

}  // namespace vor2vop
