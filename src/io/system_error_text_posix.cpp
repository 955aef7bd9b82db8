/*
 * Copies strerror's text at once, since a later call may overwrite it.
 */
#include <cstring>

#include "io/system_error_text.hpp"

namespace vor2vop {

std::string system_error_text(int err) { return std::strerror(err); }

}  // namespace vor2vop
