/*
 * Sets up the process around run_vopdump: the closed-pipe rule and the standard streams come
 * before the run, and the arguments are copied inside the out-of-memory wrapper, so running out of
 * memory there is reported too.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "base/system_texts.hpp"
#include "programs/common/arguments.hpp"
#include "programs/common/console.hpp"
#include "programs/common/out_of_memory.hpp"
#include "programs/common/signals.hpp"
#include "programs/common/stdio_sink.hpp"
#include "programs/vopdump/run_vopdump.hpp"

namespace vor2vop {

int run_vopdump_program(int argc, char** argv) {
    return run_reporting_out_of_memory("vopdump", exit_status::trouble, [&] {
        // vopdump writes no file that could be left half done.
        end_quietly_on_closed_pipe(exit_status::trouble);
        prepare_standard_streams();
        const std::vector<std::string> args = program_arguments(argc, argv);
        stdio_sink sink("vopdump");
        const vopdump_end end = run_vopdump(args, sink);
        // The status was decided by the run and does not depend on whether this text gets written.
        if (end.usage_on_stderr) std::fputs(system_texts::vopdump_usage, stderr);
        return end.status;
    });
}

}  // namespace vor2vop
