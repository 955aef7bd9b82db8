#include "programs/common/converting_main.hpp"

#include <unistd.h>

#include <new>
#include <vector>

#include "programs/common/out_of_memory.hpp"
#include "programs/common/signals.hpp"
#include "programs/common/stdio_sink.hpp"

namespace vor2vop {

int run_converting_program(const char* program, int argc, char** argv, command_line run) {
    return run_reporting_out_of_memory(
        program, exit_status::failure,
        [&] {
            install_signal_handling();
            const std::vector<std::string> args(argv, argv + argc);
            conversion_sink sink(program, ::isatty(STDOUT_FILENO) == 1);
            exit_status ended = exit_status::failure;
            try {
                ended = run(args, sink);
            } catch (const std::bad_alloc&) {
                // What was printed before memory ran out still goes out.
                static_cast<void>(sink.finish());
                throw;
            }
            // A lost standard output fails a run that had not failed already.
            if (!sink.finish() && ended == exit_status::success) return exit_status::failure;
            return ended;
        },
        remove_open_output_files);
}

}  // namespace vor2vop
