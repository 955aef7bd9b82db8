// vop2vor: turns a VOP file back into a VOR song beside it.
#include <unistd.h>

#include <string>
#include <vector>

#include "driver/program_run.hpp"
#include "driver/signals.hpp"
#include "driver/stdio_sink.hpp"
#include "vop2vor/run_vop2vor.hpp"
#include "vor2vop/vop2vor.hpp"

int main(int argc, char** argv) {
    // Its output files are the way back's, which a shared library keeps apart.
    vor2vop::install_signal_handling(vor2vop::remove_open_vop_to_vor_temporaries);
    const std::vector<std::string> args(argv, argv + argc);
    vor2vop::conversion_sink sink("vop2vor", ::isatty(STDOUT_FILENO) == 1);
    const int status = vor2vop::run_vop2vor(args, sink);
    // A lost standard output fails a run that had not failed already.
    if (!sink.finish() && status == vor2vop::conversion_status::ok) return vor2vop::conversion_status::failed;
    return status;
}
