// The vor2vop library: converting VOR songs into VOP files, from files or
// from bytes, reading VOP files back and turning them into VOR songs again.
// Link vor2vop::vor2vop (vor2vop::vopfile names the same library).
#pragma once

#include "vor2vop/convert.hpp"
#include "vor2vop/messages.hpp"
#include "vor2vop/results.hpp"
#include "vor2vop/song.hpp"
#include "vor2vop/version.hpp"
#include "vor2vop/vop2vor.hpp"
#include "vor2vop/vopfile.hpp"
