// The strict check of a VOP file held in memory: every block where the
// writer's layout puts it, every field as the converter writes it. Its
// interface, with vop_problem, is public: vor2vop/vopfile.hpp.
#pragma once

#include "vor2vop/vopfile.hpp"
