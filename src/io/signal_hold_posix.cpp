/*
 * Blocks signals on construction and puts back the mask found then on destruction, so of nested
 * holds in one thread only the outermost lets signals through again.
 */
#include <pthread.h>
#include <signal.h>

#include "io/signal_hold.hpp"

namespace vor2vop {

static_assert(sizeof(sigset_t) <= sizeof(std::array<unsigned char, 128>), "the saved mask fits");

signal_hold::signal_hold() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, reinterpret_cast<sigset_t*>(saved_.data()));
}

signal_hold::~signal_hold() { pthread_sigmask(SIG_SETMASK, reinterpret_cast<const sigset_t*>(saved_.data()), nullptr); }

}  // namespace vor2vop
