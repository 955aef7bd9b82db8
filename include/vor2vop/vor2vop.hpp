// The vor2vop library: converting VOR songs into VOP files, from files or
// from bytes, and reading VOP files back. Link vor2vop::vor2vop for the
// conversion and vor2vop::vopfile for the rest.
#pragma once

#include "vor2vop/convert.hpp"
#include "vor2vop/messages.hpp"
#include "vor2vop/song.hpp"
#include "vor2vop/version.hpp"
#include "vor2vop/vopfile.hpp"
