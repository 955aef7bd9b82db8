// What --version prints, for both programs: the name and version, then the
// copyright and licence lines.
#pragma once

#include <string>
#include <string_view>

#include "vor2vop/version.hpp"

namespace vor2vop {

inline std::string version_text(std::string_view program) {
    return std::string(program) + " " + version +
           "\n"
           "Copyright (C) 2026 the vor2vop authors.\n"
           "License MIT: <https://opensource.org/license/mit>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace vor2vop
