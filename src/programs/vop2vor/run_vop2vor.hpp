// One run of vop2vor, from the command line to the exit status.
#pragma once

#include <span>
#include <string>

#include "programs/common/exit_status.hpp"
#include "vor2vop/messages.hpp"

namespace vor2vop {

// What --help adds to the usage text.
inline constexpr const char* vop2vor_help_text =
    "\n"
    "Turns one VOP file into a VOR song beside it, one that converts back to\n"
    "the same VOP file.\n"
    "When the name's last component has no extension, .VOP is appended; the\n"
    "output takes the source name up to that extension, then .VOR\n"
    "(songs/intro -> songs/intro.VOP -> songs/intro.VOR).\n"
    "  -f, --force        replace an existing output (never the source itself)\n"
    "  -o, --output=FILE  write the output to FILE, exactly as named, into a\n"
    "                     folder that exists\n"
    "  -q, --quiet        print nothing on standard output when the run succeeds\n"
    "  -h, --help         show this text\n"
    "  --version          show the version\n"
    "  --                 end the options: the next argument is the source name\n"
    "Options may stand before or after the source. A record's sample name is\n"
    "the instrument's name; a file name that differs is dropped with a warning.\n"
    "Exit status: 0 after a conversion, this text or the version; 1 after a\n"
    "failure, also of standard output; 2 for an unknown option.\n";

// args[0] names the program. Options may stand anywhere before "--" and
// long ones may be shortened; the first operand is the source, the others
// are ignored with a warning. -o names the output instead of the name beside
// the source; -q drops the progress texts. Gives success after the usage
// text, help, version or a conversion, failure after a failure, trouble
// after an unknown option or "-" (one line on standard error).
exit_status run_vop2vor(std::span<const std::string> args, message_sink& out);

}  // namespace vor2vop
