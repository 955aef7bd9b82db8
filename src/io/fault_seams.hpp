// Faults that tests can't bring about for real on demand: memory running
// out, and a close that reports a failed write. Every switch is off unless a
// test turns it on (tests/support has the scope that does it and undoes it).
// Not part of any interface a program uses.
#pragma once

#include <cstdint>

namespace vor2vop::seams {

// When set, asked before every buffer allocation of the song; false makes
// that allocation fail as if memory had run out.
using allocation_gate = bool (*)(std::int32_t byte_count);
void set_allocation_gate(allocation_gate gate);
bool allocation_allowed(std::int32_t byte_count);

// When set, closing an output file reports a failure after the close.
void set_close_fails(bool fails);
bool close_fails();

}  // namespace vor2vop::seams
