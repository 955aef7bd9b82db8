#include "io/open_temporaries_windows.hpp"

#include <array>
#include <atomic>
#include <mutex>

#include <windows.h>

#include "io/open_temporaries.hpp"
#include "io/signal_hold.hpp"

namespace vor2vop {

namespace {

// Held while an output file renames or removes its temporary; the handler
// takes it before it removes anything, so it waits for the rename to end.
std::recursive_mutex& names_changing() {
    static std::recursive_mutex lock;
    return lock;
}

std::array<std::atomic<const wchar_t*>, 64> unmarked{};

}  // namespace

namespace open_temporaries {

int enter(const wchar_t* path) {
    for (std::size_t i = 0; i < unmarked.size(); ++i) {
        const wchar_t* expected = nullptr;
        if (unmarked[i].compare_exchange_strong(expected, path)) return static_cast<int>(i);
    }
    return -1;
}

void leave(int entry) {
    if (entry >= 0) unmarked[static_cast<std::size_t>(entry)].store(nullptr);
}

}  // namespace open_temporaries

// The process is about to end: every temporary marked for deletion goes when
// its handle is closed with the process; the unmarked ones are removed here
// (they are open with delete sharing, so removing them works while they are
// open). A rename under way is waited for, and nothing changes names after.
void open_temporaries::remove_all() noexcept {
    names_changing().lock();
    for (std::atomic<const wchar_t*>& entry : unmarked) {
        if (const wchar_t* path = entry.exchange(nullptr)) ::DeleteFileW(path);
    }
}

signal_hold::signal_hold() { names_changing().lock(); }

signal_hold::~signal_hold() { names_changing().unlock(); }

}  // namespace vor2vop
