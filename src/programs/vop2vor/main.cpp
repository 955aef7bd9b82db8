// vop2vor: turns a VOP file back into a VOR song beside it.
#include "programs/common/converting_main.hpp"
#include "programs/vop2vor/run_vop2vor.hpp"

int main(int argc, char** argv) { return vor2vop::run_converting_program("vop2vor", argc, argv, vor2vop::run_vop2vor); }
