// vopdump: checks VOP files and shows the songs they hold.
#include "programs/vopdump/run_vopdump.hpp"

int main(int argc, char** argv) { return vor2vop::run_vopdump_program(argc, argv); }
