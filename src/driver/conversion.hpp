// One run of the converter, from the command line to the exit status.
#pragma once

#include <span>
#include <string>

#include "io/console.hpp"

namespace vor2vop {

inline constexpr const char* usage_text = "VOR->VOP V1.0\nusage: VOR2VOP sourcefile[.VOR]\n";

// args[0] names the program, args[1] is the source; later ones are ignored.
// Returns the exit status: 0 after the usage text or a conversion, 1 after a failure.
int run_conversion(std::span<const std::string> args, console& out);

}  // namespace vor2vop
