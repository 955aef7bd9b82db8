#include "song/paragraph_buffer.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace vor2vop {

namespace {
allocation_gate current_gate = nullptr;
paragraph_region* current_region = nullptr;

// Fresh anonymous pages are zero. MAP_POPULATE faults every page in within
// the one call, far cheaper than a fault per page on first touch.
#if defined(MAP_POPULATE)
constexpr int region_flags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE;
#else
constexpr int region_flags = MAP_PRIVATE | MAP_ANONYMOUS;
#endif
}  // namespace

void set_allocation_gate(allocation_gate gate) { current_gate = gate; }

void paragraph_release::operator()(std::uint8_t* bytes) const {
    if (!from_region) std::free(bytes);
}

paragraph_buffer alloc_paragraphs(std::int32_t byte_count) {
    if (byte_count < 0) return {};
    if (current_gate != nullptr && !current_gate(byte_count)) return {};
    const std::size_t capacity = paragraph_capacity(static_cast<std::size_t>(byte_count));
    paragraph_buffer buffer;
    if (current_region != nullptr) {
        if (std::uint8_t* bytes = current_region->take(capacity)) {
            buffer.bytes = {bytes, paragraph_release{true}};
            buffer.capacity = capacity;
            return buffer;
        }
    }
    // calloc knows when memory fresh from the system is zero already and
    // leaves it untouched instead of clearing it.
    buffer.bytes.reset(static_cast<std::uint8_t*>(std::calloc(capacity, 1)));
    if (!buffer.bytes) return {};
    buffer.capacity = capacity;
    return buffer;
}

paragraph_region::~paragraph_region() {
    if (base_ != nullptr) ::munmap(base_, size_);
}

bool paragraph_region::reserve(std::size_t bytes) {
    if (!regions_back_buffers || base_ != nullptr || bytes == 0) return false;
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    if (bytes > SIZE_MAX - page) return false;
    const std::size_t size = (bytes + page - 1) / page * page;
    void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, region_flags, -1, 0);
    if (memory == MAP_FAILED) return false;
    base_ = static_cast<std::uint8_t*>(memory);
    size_ = size;
    used_ = 0;
    return true;
}

std::uint8_t* paragraph_region::take(std::size_t capacity) {
    if (base_ == nullptr || capacity > room()) return nullptr;
    std::uint8_t* bytes = base_ + used_;
    used_ += capacity;
    return bytes;
}

active_region::active_region(paragraph_region& region) : previous_(current_region) {
    current_region = &region;
}

active_region::~active_region() { current_region = previous_; }

}  // namespace vor2vop
