// vor2vop: converts a VOR song into a VOP file beside it.
#include <unistd.h>

#include <new>
#include <string>
#include <vector>

#include "driver/conversion.hpp"
#include "driver/out_of_memory.hpp"
#include "driver/signals.hpp"
#include "driver/stdio_sink.hpp"

int main(int argc, char** argv) {
    namespace status = vor2vop::conversion_status;
    return vor2vop::run_reporting_out_of_memory(
        "vor2vop", status::failed,
        [&] {
            vor2vop::install_signal_handling();
            const std::vector<std::string> args(argv, argv + argc);
            vor2vop::conversion_sink sink("vor2vop", ::isatty(STDOUT_FILENO) == 1);
            int ended = status::failed;
            try {
                ended = vor2vop::run_conversion(args, sink);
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
