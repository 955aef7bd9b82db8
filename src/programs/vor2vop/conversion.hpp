// One run of the converter, from the command line to the exit status.
#pragma once

#include <span>
#include <string>

#include "programs/common/exit_status.hpp"
#include "vor2vop/messages.hpp"

namespace vor2vop {

// What --help adds to the usage text.
inline constexpr const char* help_text =
    "\n"
    "Converts one VOR song into a VOP file beside it.\n"
    "When the name's last component has no extension, .VOR is appended; the\n"
    "output takes the source name up to that extension, then .VOP\n"
    "(songs/intro -> songs/intro.VOR -> songs/intro.VOP).\n"
    "  -o, --output=FILE  write the output to FILE instead, exactly as named,\n"
    "                     into a folder that exists\n"
    "  -q, --quiet        print nothing on standard output when the run succeeds\n"
    "  -h, --help         show this text\n"
    "  --version          show the version\n"
    "  --                 end the options: the next argument is the source\n"
    "Options stand before the source and only in full; the first argument that\n"
    "is not one is the source, and the arguments after it are ignored. Any other\n"
    "argument beginning with - before the source, and - alone (standard input\n"
    "cannot be converted), is refused: convert a song whose name begins with -\n"
    "as vor2vop -- -name or vor2vop ./-name.\n"
    "Exit status: 0 after a conversion, this text or the version; 1 after a\n"
    "failure, also of standard output; 2 for an unknown option.\n";

// args[0] names the program. Options stand before the source, in full, each
// in the usual forms (-q -o FILE, -oFILE, --output=FILE, --output FILE):
// --help or -h prints the usage and help texts and --version the version,
// where they stand; -o names the output instead of the name beside the
// source; -q drops the progress texts; "--" ends the options. Any other
// argument beginning with '-' before the source is a usage error. The first
// argument that is not an option is the source, and the arguments after it
// are ignored with a warning. Gives success, failure, or trouble for a refused
// command line.
exit_status run_conversion(std::span<const std::string> args, message_sink& out);

}  // namespace vor2vop
