// vopdump: checks VOP files and shows the songs they hold.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "programs/common/out_of_memory.hpp"
#include "programs/common/stdio_sink.hpp"
#include "programs/vopdump/run_vopdump.hpp"

int main(int argc, char** argv) {
    return vor2vop::run_reporting_out_of_memory("vopdump", vor2vop::vopdump_status::trouble, [&] {
        // A closed pipe ends the run quietly, as it does seq or cat: vopdump
        // writes no file that could be left half done.
        std::signal(SIGPIPE, SIG_DFL);
        const std::vector<std::string> args(argv, argv + argc);
        vor2vop::stdio_sink sink("vopdump");
        const vor2vop::vopdump_end end = vor2vop::run_vopdump(args, sink);
        if (end.usage_on_stderr) std::fputs(vor2vop::vopdump_usage_text, stderr);
        return end.status;
    });
}
