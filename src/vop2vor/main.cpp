// vop2vor: turns a VOP file back into a VOR song beside it.
#include <string>
#include <vector>

#include "driver/signals.hpp"
#include "driver/stdio_sink.hpp"
#include "vop2vor/run_vop2vor.hpp"

int main(int argc, char** argv) {
    vor2vop::install_signal_handling();
    const std::vector<std::string> args(argv, argv + argc);
    vor2vop::stdio_sink sink("vop2vor");
    return vor2vop::run_vop2vor(args, sink);
}
