#include "programs/common/arguments.hpp"

namespace vor2vop {

std::vector<std::string> program_arguments(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace vor2vop
