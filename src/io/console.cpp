#include "io/console.hpp"

#include <cstdio>
#include <cstring>

namespace vor2vop {

void stdio_console::print(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void stdio_console::complain(std::string_view subject, std::string_view what) {
    std::fflush(stdout);
    std::string line = program_;
    line += ": ";
    if (!subject.empty()) {
        line += subject;
        line += ": ";
    }
    line += what;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

std::string system_error_text(int err) { return std::strerror(err); }

}  // namespace vor2vop
