#pragma once

#include <string>

namespace vor2vop {

// True when both names exist and refer to one file (also through links).
bool same_file(const std::string& a, const std::string& b);

}  // namespace vor2vop
