// How the program meets signals. The library installs no handler; this is
// the program's own.
#pragma once

namespace vor2vop {

// SIGINT, SIGTERM and SIGHUP remove the temporary output that is open at the
// moment and then end the process by the same signal, so the parent sees the
// real cause. A signal that the parent left ignored (nohup, a background job)
// stays ignored. SIGPIPE and SIGXFSZ are ignored, so that a closed standard
// output or a file-size limit is an ordinary write failure, reported and
// cleaned up like any other.
void install_signal_handling();

// SIGPIPE back to its default: a closed pipe ends the process quietly, as it
// does seq or cat. For a program that writes no file that could be left half
// done.
void end_quietly_on_closed_pipe();

// Removes the open temporaries as the handler does; async-signal-safe, for a
// process that ends without unwinding.
void remove_open_output_files() noexcept;

}  // namespace vor2vop
