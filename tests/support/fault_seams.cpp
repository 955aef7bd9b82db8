/*
 * Keeps the fault switches as process-wide atomics, which setters store and queries read. Until
 * something is set, every allocation is allowed and both flags are false.
 */
#include "base/fault_seams.hpp"

#include <atomic>

namespace vor2vop::seams {

namespace {
std::atomic<allocation_gate> current_gate{nullptr};
std::atomic<bool> failing_close{false};
std::atomic<bool> refusing_unnamed{false};
}  // namespace

void set_allocation_gate(allocation_gate gate) { current_gate.store(gate); }

bool allocation_allowed(std::int32_t byte_count) {
    // Loaded once, so a gate cleared by another thread cannot turn null between test and call.
    const allocation_gate gate = current_gate.load(std::memory_order_relaxed);
    return gate == nullptr || gate(byte_count);
}

void set_close_fails(bool fails) { failing_close.store(fails); }

bool close_fails() { return failing_close.load(std::memory_order_relaxed); }

void set_unnamed_files_refused(bool refused) { refusing_unnamed.store(refused); }

bool unnamed_files_refused() { return refusing_unnamed.load(std::memory_order_relaxed); }

}  // namespace vor2vop::seams
