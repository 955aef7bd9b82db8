// vop2vor: turns a VOP file back into a VOR song beside it.
#include <unistd.h>

#include <new>
#include <string>
#include <vector>

#include "driver/out_of_memory.hpp"
#include "driver/program_run.hpp"
#include "driver/signals.hpp"
#include "driver/stdio_sink.hpp"
#include "vop2vor/run_vop2vor.hpp"
#include "vor2vop/vop2vor.hpp"

int main(int argc, char** argv) {
    namespace status = vor2vop::conversion_status;
    return vor2vop::run_reporting_out_of_memory(
        "vop2vor", status::failed,
        [&] {
            // Its output files are the way back's, which a shared library keeps apart.
            vor2vop::install_signal_handling(vor2vop::remove_open_vop_to_vor_temporaries);
            const std::vector<std::string> args(argv, argv + argc);
            vor2vop::conversion_sink sink("vop2vor", ::isatty(STDOUT_FILENO) == 1);
            int ended = status::failed;
            try {
                ended = vor2vop::run_vop2vor(args, sink);
            } catch (const std::bad_alloc&) {
                // What was printed before memory ran out still goes out.
                static_cast<void>(sink.finish());
                throw;
            }
            // A lost standard output fails a run that had not failed already.
            if (!sink.finish() && ended == status::ok) return status::failed;
            return ended;
        },
        vor2vop::remove_open_output_files);
}
