#include "programs/common/converting_main.hpp"

#include <new>
#include <vector>

#include "programs/common/arguments.hpp"
#include "programs/common/console.hpp"
#include "programs/common/out_of_memory.hpp"
#include "programs/common/signals.hpp"
#include "programs/common/stdio_sink.hpp"

namespace vor2vop {

int run_converting_program(const char* program, int argc, char** argv, command_line run) {
    return run_reporting_out_of_memory(
        program, exit_status::failure,
        [&] {
            prepare_standard_streams();
            install_signal_handling();
            const std::vector<std::string> args = program_arguments(argc, argv);
            conversion_sink sink(program, standard_output_is_terminal());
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
