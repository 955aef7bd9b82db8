// Keeping a program's signal handler (or, on Windows, its Ctrl-C handler)
// away while an output file changes names, so that the handler never finds
// one half way. One interface; signal_hold_posix.cpp and the Windows side in
// open_temporaries_windows.cpp hold each platform's calls.
#pragma once

#include <array>
#include <cstdint>

namespace vor2vop {

// While alive, every signal that can be blocked is held off in this thread
// and the thread's previous mask comes back afterwards; on Windows the
// console's Ctrl-C handler waits until the last hold ends.
class signal_hold {
public:
    signal_hold();
    ~signal_hold();
    signal_hold(const signal_hold&) = delete;
    signal_hold& operator=(const signal_hold&) = delete;

private:
    // The saved signal mask, where the platform has one.
    alignas(std::uint64_t) std::array<unsigned char, 128> saved_{};
};

}  // namespace vor2vop
