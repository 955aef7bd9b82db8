// Windows only: the temporaries that output files have open and unmarked at
// this moment (marked ones go with the process whatever ends it), so that
// open_temporaries::remove_all (open_temporaries.hpp) can remove them from the
// console's Ctrl-C handler, which runs in a thread of its own.
#pragma once

namespace vor2vop::open_temporaries {

// Makes the temporary at path (which must stay alive and unchanged) known
// to the handler: its entry, or -1 when the table is full.
int enter(const wchar_t* path);
// Takes it back, once the file is gone, marked again or renamed.
void leave(int entry);

}  // namespace vor2vop::open_temporaries
