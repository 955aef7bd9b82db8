#include "io/open_temporaries.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <new>

namespace vor2vop {

namespace open_temporaries {

// What a slot's name means for the handler.
enum state : int {
    unused,
    reserved,  // the owner is creating or naming its file: wait for it
    nameless,  // the owner's file has no name: nothing to remove
    armed,     // the file may exist under name: the handler may remove it
    busy,      // the owner is renaming or removing its file: wait for it
    removing,  // a handler is removing the file
    removed,   // a handler removed it
};

class slot {
public:
    std::atomic<int> state{unused};
    std::atomic<int> folder{-1};
    std::atomic<const char*> name{nullptr};
};
// A handler may only touch atomics that need no lock.
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<const char*>::is_always_lock_free);

// Slots come in chunks that are linked once and never freed, so a handler
// can walk them while other threads add more.
struct chunk {
    std::array<slot, 32> slots;
    std::atomic<chunk*> next{nullptr};
};

namespace {
chunk first_chunk;
}

slot* reserve() {
    for (chunk* c = &first_chunk;;) {
        for (slot& s : c->slots) {
            int expected = unused;
            if (s.state.compare_exchange_strong(expected, reserved)) return &s;
        }
        chunk* next = c->next.load(std::memory_order_acquire);
        if (next == nullptr) {
            chunk* fresh = new (std::nothrow) chunk;
            if (fresh == nullptr) return nullptr;
            if (c->next.compare_exchange_strong(next, fresh)) {
                next = fresh;
            } else {
                delete fresh;  // another thread linked one first; next is that one
            }
        }
        c = next;
    }
}

void arm(slot& s, int folder_fd, const char* name) {
    s.folder.store(folder_fd, std::memory_order_relaxed);
    s.name.store(name, std::memory_order_relaxed);
    s.state.store(armed, std::memory_order_release);
}

void idle(slot& s) { s.state.store(nameless, std::memory_order_release); }

void claim(slot& s) { s.state.store(reserved, std::memory_order_release); }

bool disarm(slot& s) {
    int expected = armed;
    if (s.state.compare_exchange_strong(expected, busy)) return true;
    while (s.state.load(std::memory_order_acquire) == removing) {
    }
    return false;
}

void release(slot& s) {
    s.name.store(nullptr, std::memory_order_relaxed);
    s.folder.store(-1, std::memory_order_relaxed);
    s.state.store(unused, std::memory_order_release);
}

}  // namespace open_temporaries

void open_temporaries::remove_all() noexcept {
    using namespace open_temporaries;
    for (chunk* c = &first_chunk; c != nullptr; c = c->next.load(std::memory_order_acquire)) {
        for (slot& s : c->slots) {
            int now = s.state.load(std::memory_order_acquire);
            // Another thread is in the middle of creating or renaming: it has
            // signals held off, so it is not this thread, and it is quick.
            while (now == reserved || now == busy) now = s.state.load(std::memory_order_acquire);
            if (now == armed && s.state.compare_exchange_strong(now, removing)) {
                ::unlinkat(s.folder.load(std::memory_order_relaxed), s.name.load(std::memory_order_relaxed), 0);
                s.state.store(removed, std::memory_order_release);
            }
        }
    }
}

}  // namespace vor2vop
