// The system's text for an error number, as diagnostics quote it.
#pragma once

#include <string>

namespace vor2vop {

// The text of errno value err.
std::string system_error_text(int err);

}  // namespace vor2vop
