// How the program meets signals, or on Windows the console's Ctrl-C and
// Ctrl-Break. The library installs no handler; this is the program's own.
// One interface; signals_posix.cpp and signals_windows.cpp hold each
// platform's calls.
#pragma once

#include "programs/common/exit_status.hpp"

namespace vor2vop {

// SIGINT, SIGTERM and SIGHUP remove the temporary output that is open at the
// moment and then end the process by the same signal, so the parent sees the
// real cause. A signal that the parent left ignored (nohup, a background job)
// stays ignored. SIGPIPE and SIGXFSZ are ignored, so that a closed standard
// output or a file-size limit is an ordinary write failure, reported and
// cleaned up like any other.
// On Windows, Ctrl-C, Ctrl-Break and the console's closing remove them and
// end the process with the status a Ctrl-C gives (STATUS_CONTROL_C_EXIT);
// a Ctrl-C that the parent disabled stays disabled.
void install_signal_handling();

// For a program that writes no file that could be left half done: a closed
// pipe on standard output ends the process quietly, as it does seq or cat
// (by SIGPIPE back at its default; on Windows, where the write fails
// instead, with `status` and nothing said).
void end_quietly_on_closed_pipe(exit_status status);
// Called with the error of a failed write to standard output: ends the
// process there when it is a closed pipe and the program asked for that.
void end_quietly_if_output_closed(int err);

// Removes the open temporaries as the handler does; async-signal-safe, for a
// process that ends without unwinding.
void remove_open_output_files() noexcept;

}  // namespace vor2vop
