// Faults that tests can't bring about for real on demand: memory running
// out, a close that reports a failed write, and a folder whose file system
// has no unnamed files (none such can be had here without mounting one). The
// library itself is built without them: the asks below are then constant and
// compiled away, and only the tests' build of the two files that ask
// (VOR2VOP_FAULT_SEAMS) reaches the switches, which tests/support defines and
// sets.
#pragma once

#include <cstdint>

namespace vor2vop::seams {

#if defined(VOR2VOP_FAULT_SEAMS)
// When set, asked before every buffer allocation of the song; false makes
// that allocation fail as if memory had run out.
using allocation_gate = bool (*)(std::int32_t byte_count);
void set_allocation_gate(allocation_gate gate);
bool allocation_allowed(std::int32_t byte_count);

// When set, closing an output file reports a failure after the close.
void set_close_fails(bool fails);
bool close_fails();

// When set, output files are written under a named temporary, as on a file
// system without O_TMPFILE.
void set_unnamed_files_refused(bool refused);
bool unnamed_files_refused();
#else
constexpr bool allocation_allowed(std::int32_t) { return true; }
constexpr bool close_fails() { return false; }
constexpr bool unnamed_files_refused() { return false; }
#endif

}  // namespace vor2vop::seams
