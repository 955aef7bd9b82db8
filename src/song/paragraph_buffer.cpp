#include <cstdint>
#include <new>

#include "base/fault_seams.hpp"
#include "io/pages.hpp"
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
}  // namespace

bool regions_back_buffers() { return cut_from_regions; }

void paragraph_release::operator()(std::uint8_t* bytes) const {
    if (!from_region) release_zeroed(bytes);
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
    buffer.bytes.reset(allocate_zeroed(capacity));
    if (!buffer.bytes) return {};
    buffer.capacity = capacity;
    return buffer;
}

paragraph_region::~paragraph_region() { release_zeroed(base_); }

bool paragraph_region::reserve(std::size_t bytes) {
    if (!cut_from_regions || base_ != nullptr || bytes == 0) return false;
    base_ = allocate_zeroed(bytes);
    if (base_ == nullptr) return false;
    size_ = bytes;
    used_ = 0;
    bring_in_pages({base_, size_});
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
