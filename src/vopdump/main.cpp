// vopdump: checks a VOP file and shows the song it holds.
#include <csignal>
#include <string>
#include <vector>

#include "driver/stdio_sink.hpp"
#include "vopdump/run_vopdump.hpp"

int main(int argc, char** argv) {
    // A closed standard output is a write error, reported, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> args(argv, argv + argc);
    vor2vop::stdio_sink sink("vopdump");
    return vor2vop::run_vopdump(args, sink);
}
