// vop2vor: turns a VOP file back into a VOR song beside it.
#include "programs/common/converting_main.hpp"
#include "programs/vop2vor/run_vop2vor.hpp"
#include "vor2vop/vop2vor.hpp"

int main(int argc, char** argv) {
    // Its output files are the way back's, which a shared library keeps apart.
    return vor2vop::run_converting_program("vop2vor", argc, argv, vor2vop::run_vop2vor,
                                           vor2vop::remove_open_vop_to_vor_temporaries);
}
