// vor2vop: converts a VOR song into a VOP file beside it.
#include "driver/conversion.hpp"
#include "driver/converting_main.hpp"

int main(int argc, char** argv) {
    return vor2vop::run_converting_program("vor2vop", argc, argv, vor2vop::run_conversion);
}
