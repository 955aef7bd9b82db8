// The temporary files that output files have open at this moment, by folder
// descriptor and name, so that a signal handler can remove them. Safe with output files open in
// several threads at once.
#pragma once

#include "io/signal_hold.hpp"

namespace vor2vop {

namespace open_temporaries {

class slot;

// Every step below runs with all signals blocked in the calling thread
// (signal_hold), so a handler in this thread never finds its own slot half
// way.

// A slot for one temporary, reserved but holding no name yet; null when no
// memory is left for the table.
slot* reserve();
// The slot's owner has a file without a name: nothing for a handler to do.
void idle(slot& s);
// The owner is about to give its file a name: a handler waits for it.
void claim(slot& s);
// The file named `name` in the folder open as `folder_fd` may exist from now
// on; `name` must stay unchanged and alive, and the descriptor open, until the
// slot is released.
void arm(slot& s, int folder_fd, const char* name);
// Takes the name back from the handler before the file is renamed or removed.
// False when a handler removed the file first.
bool disarm(slot& s);
// Gives the slot back once its file is gone or renamed.
void release(slot& s);

// Removes the files that the slots name (on Windows, the temporaries that
// open_temporaries_windows.hpp names), from a signal handler or the
// console's Ctrl-C handler: async-signal-safe. The public
// remove_open_temporaries (vor2vop/convert.hpp) is this.
void remove_all() noexcept;

}  // namespace open_temporaries

}  // namespace vor2vop
