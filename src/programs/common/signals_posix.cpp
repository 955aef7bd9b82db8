#include <cerrno>

#include <signal.h>

#include "programs/common/signals.hpp"
#include "vor2vop/convert.hpp"

namespace vor2vop {

namespace {

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void end_by_signal(int number) {
    const int saved_errno = errno;
    remove_open_output_files();
    // Delivered again with the default action once the handler returns, while
    // it is blocked here: the process ends by this very signal.
    ::signal(number, SIG_DFL);
    ::raise(number);
    errno = saved_errno;
}

}  // namespace

void remove_open_output_files() noexcept { remove_open_temporaries(); }

void install_signal_handling() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
    ::sigaction(SIGXFSZ, &ignore, nullptr);

    struct sigaction handle {};
    handle.sa_handler = end_by_signal;
    sigemptyset(&handle.sa_mask);
    // One handler at a time: a second signal waits until the first has
    // cleaned up, and then ends the process anyway.
    for (const int number : ending_signals) sigaddset(&handle.sa_mask, number);
    for (const int number : ending_signals) {
        struct sigaction inherited {};
        if (::sigaction(number, nullptr, &inherited) != 0 || inherited.sa_handler == SIG_IGN) continue;
        ::sigaction(number, &handle, nullptr);
    }
}

// The signal says how it ended.
void end_quietly_on_closed_pipe(exit_status) { ::signal(SIGPIPE, SIG_DFL); }

// SIGPIPE ended the process before the write could fail.
void end_quietly_if_output_closed(int) {}

}  // namespace vor2vop
