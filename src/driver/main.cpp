// vor2vop: converts a VOR song into a VOP file beside it.
#include <string>
#include <vector>

#include "driver/conversion.hpp"
#include "driver/signals.hpp"
#include "driver/stdio_sink.hpp"

int main(int argc, char** argv) {
    vor2vop::install_signal_handling();
    const std::vector<std::string> args(argv, argv + argc);
    vor2vop::stdio_sink sink("vor2vop");
    return vor2vop::run_conversion(args, sink);
}
