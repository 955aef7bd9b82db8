// vor2vop: converts a VOR song into a VOP file beside it.
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "driver/conversion.hpp"
#include "io/console.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    vor2vop::stdio_console console("vor2vop");
    const int status = vor2vop::run_conversion(args, console);
    // A run whose messages could not be delivered has not succeeded.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int err = errno != 0 ? errno : EIO;
        console.complain("standard output", "write error: " + vor2vop::system_error_text(err));
        return 1;
    }
    return status;
}
