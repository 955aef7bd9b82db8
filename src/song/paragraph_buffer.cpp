#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#include "base/fault_seams.hpp"
#include "song/paragraph_alloc.hpp"

namespace vor2vop {

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define VOR2VOP_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VOR2VOP_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(VOR2VOP_ADDRESS_SANITIZER)
constexpr bool cut_from_regions = false;
#else
constexpr bool cut_from_regions = true;
#endif

// Per thread, so that conversions running side by side keep their regions apart.
thread_local paragraph_region* current_region = nullptr;

// Brings the whole pages of [bytes, bytes + size) into memory in one call,
// far cheaper than a fault per page on first touch. Pages already present
// (memory the allocator had in use before) cost next to nothing. Where the
// call is missing or fails, the pages come one fault at a time as before.
void prefault(std::uint8_t* bytes, std::size_t size) {
#if defined(MADV_POPULATE_WRITE)
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto at = reinterpret_cast<std::uintptr_t>(bytes);
    const std::uintptr_t first = (at + page - 1) / page * page;
    const std::uintptr_t end = (at + size) / page * page;
    if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)bytes;
    (void)size;
#endif
}
}  // namespace

bool regions_back_buffers() { return cut_from_regions; }

void paragraph_release::operator()(std::uint8_t* bytes) const {
    if (!from_region) std::free(bytes);
}

paragraph_buffer alloc_paragraphs(std::int32_t byte_count) {
    if (byte_count < 0) return {};
    if (!seams::allocation_allowed(byte_count)) return {};
    const std::size_t capacity = paragraph_capacity(static_cast<std::size_t>(byte_count));
    paragraph_buffer buffer;
    if (current_region != nullptr) {
        if (std::uint8_t* bytes = current_region->take(capacity)) {
            buffer.bytes = {bytes, paragraph_release{.from_region = true}};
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

paragraph_region::~paragraph_region() { std::free(base_); }

bool paragraph_region::reserve(std::size_t bytes) {
    if (!cut_from_regions || base_ != nullptr || bytes == 0) return false;
    // calloc leaves memory fresh from the system untouched, as it is zero
    // already, and clears only memory that it reuses.
    base_ = static_cast<std::uint8_t*>(std::calloc(bytes, 1));
    if (base_ == nullptr) return false;
    size_ = bytes;
    used_ = 0;
    prefault(base_, size_);
    return true;
}

std::uint8_t* paragraph_region::take(std::size_t capacity) {
    if (base_ == nullptr || capacity > room()) return nullptr;
    std::uint8_t* bytes = base_ + used_;
    used_ += capacity;
    return bytes;
}

active_region::active_region(paragraph_region* region) : previous_(current_region) { current_region = region; }

active_region::~active_region() { current_region = previous_; }

void region_release::operator()(paragraph_region* region) const { delete region; }

active_region reserve_sample_memory(song& s) {
    std::size_t total = 0;
    for (const instrument_record& record : s.instruments) {
        if (record.length != 0) total += paragraph_capacity(record.length);
    }
    if (!cut_from_regions || total == 0) return active_region{nullptr};
    if (!s.sample_region) s.sample_region.reset(new (std::nothrow) paragraph_region);
    if (s.sample_region) s.sample_region->reserve(total);
    return active_region{s.sample_region.get()};
}

}  // namespace vor2vop
