// The system's text for an error number, as diagnostics quote it. Inline, so
// that the programs' own code uses it without reaching into the library.
#pragma once

#include <cstring>
#include <string>

namespace vor2vop {

// The text of errno value err.
inline std::string system_error_text(int err) { return std::strerror(err); }

}  // namespace vor2vop
