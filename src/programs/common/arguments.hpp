// The program's arguments as UTF-8 strings, argument 0 first. One
// interface; arguments_posix.cpp and arguments_windows.cpp hold each
// platform's calls.
#pragma once

#include <string>
#include <vector>

namespace vor2vop {

// On POSIX systems argv as it came. On Windows main's narrow argv is in the
// ANSI code page (a name in another script arrives as '?'), so the
// arguments are taken from the wide command line (GetCommandLineW) instead.
std::vector<std::string> program_arguments(int argc, char** argv);

}  // namespace vor2vop
