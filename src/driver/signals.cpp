/*
 * Ignores SIGPIPE and SIGXFSZ, so such writes fail with EPIPE or EFBIG instead of ending the
 * process.
 */
#include "driver/signals.hpp"

#include <signal.h>

namespace vor2vop {

void install_signal_handling() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace vor2vop
