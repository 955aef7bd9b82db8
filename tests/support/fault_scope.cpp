/*
 * Switches faults on through the process-wide setters in seams, and the destructor switches them
 * all off. A gate is a bare function without state of its own, so its parameter lives in an atomic
 * here and is stored before the gate is installed. Both allocation faults share one gate, so the
 * later call replaces the earlier.
 */
#include "fault_scope.hpp"

#include <atomic>
#include <cstdint>

#include "base/fault_seams.hpp"

namespace vor2vop::testing {

namespace {
std::atomic<int> allocations_left{0};
bool allow_allocation(std::int32_t) {
    // Counts down without passing zero, even across threads: from 2, two allocations pass and the
    // rest fail.
    int left = allocations_left.load();
    while (left > 0 && !allocations_left.compare_exchange_weak(left, left - 1)) {
    }
    return left > 0;
}
std::atomic<std::int32_t> refused_count{-1};
bool refuse_one_count(std::int32_t count) { return count != refused_count.load(); }
}  // namespace

fault_scope::~fault_scope() {
    seams::set_allocation_gate(nullptr);
    seams::set_close_fails(false);
    seams::set_unnamed_files_refused(false);
}

fault_scope& fault_scope::fail_allocations_from(int first_failing) {
    allocations_left.store(first_failing);
    seams::set_allocation_gate(allow_allocation);
    return *this;
}

fault_scope& fault_scope::fail_allocations_of(std::int32_t byte_count) {
    refused_count.store(byte_count);
    seams::set_allocation_gate(refuse_one_count);
    return *this;
}

fault_scope& fault_scope::fail_close() {
    seams::set_close_fails(true);
    return *this;
}

fault_scope& fault_scope::refuse_unnamed_files() {
    seams::set_unnamed_files_refused(true);
    return *this;
}

}  // namespace vor2vop::testing
