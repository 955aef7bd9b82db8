#include <windows.h>

#include "programs/common/signals.hpp"
#include "vor2vop/convert.hpp"

namespace vor2vop {

namespace {

bool quiet_on_closed_output = false;
exit_status closed_output_status = exit_status::trouble;

// The console calls this in a thread of its own. It removes what is open
// (waiting for a rename under way, see signal_hold) and ends the process as
// the system's own handler would have.
BOOL WINAPI end_by_control(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT: remove_open_output_files(); ::ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
    default: return FALSE;
    }
}

}  // namespace

void remove_open_output_files() noexcept { remove_open_temporaries(); }

void install_signal_handling() { ::SetConsoleCtrlHandler(end_by_control, TRUE); }

void end_quietly_on_closed_pipe(exit_status status) {
    quiet_on_closed_output = true;
    closed_output_status = status;
}

void end_quietly_if_output_closed(int err) {
    if (quiet_on_closed_output && (err == ERROR_NO_DATA || err == ERROR_BROKEN_PIPE)) {
        ::ExitProcess(static_cast<UINT>(exit_code(closed_output_status)));
    }
}

}  // namespace vor2vop
