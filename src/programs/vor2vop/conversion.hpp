// One run of the converter, from the command line to the exit status.
#pragma once

#include <span>
#include <string>

#include "programs/common/program_run.hpp"
#include "vor2vop/messages.hpp"

namespace vor2vop {

inline constexpr const char* usage_text = "VOR->VOP V1.0\nusage: VOR2VOP sourcefile[.VOR]\n";

// What --help adds to the usage text.
inline constexpr const char* help_text =
    "\n"
    "Converts one VOR song into a VOP file beside it.\n"
    "When the name's last component has no extension, .VOR is appended; the\n"
    "output takes the source name up to that extension, then .VOP\n"
    "(songs/intro -> songs/intro.VOR -> songs/intro.VOP).\n"
    "Options, recognised only as the first argument and only in full: -h, --help;\n"
    "--version; -- ends the options. Any other first argument beginning with -,\n"
    "and - alone (standard input cannot be converted), is refused: convert a song\n"
    "whose name begins with - as vor2vop -- -name or vor2vop ./-name.\n"
    "Exit status: 0 after a conversion, this text or the version; 1 after a\n"
    "failure, also of standard output; 2 for an unknown option.\n";

// args[0] names the program. A first argument of --help or -h prints the
// usage and help texts, --version the version, and -- is passed over; any
// other first argument beginning with '-' is a usage error. The next
// argument is the source, and the arguments after it are ignored with a
// warning. Returns one of conversion_status.
int run_conversion(std::span<const std::string> args, message_sink& out);

}  // namespace vor2vop
