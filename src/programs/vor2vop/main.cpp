// vor2vop: converts a VOR song into a VOP file beside it.
#include "programs/common/converting_main.hpp"
#include "programs/vor2vop/conversion.hpp"

int main(int argc, char** argv) {
    return vor2vop::run_converting_program("vor2vop", argc, argv, vor2vop::run_conversion);
}
