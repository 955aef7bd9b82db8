// The system's text for an error number, as diagnostics quote it: errno
// values on POSIX systems, Win32 error codes on Windows. Each platform's
// side (system_error_text_posix.cpp, system_error_text_windows.cpp) is
// compiled into the library and into the programs' own code, which quotes
// it too.
#pragma once

#include <string>

namespace vor2vop {

// The text of error number err, in UTF-8.
std::string system_error_text(int err);

}  // namespace vor2vop
