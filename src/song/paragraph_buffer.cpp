/*
 * Hands out zero-filled buffers, either as allocations of their own or as consecutive slices of
 * one region's block. A slice carries the block in its deleter, so freeing it lowers the block's
 * holder count instead of releasing its bytes directly, and a buffer may outlive the region it was
 * cut from. paragraph_region::alloc falls back to alloc_paragraphs when the region can't serve a
 * request, so callers need not check whether reserve succeeded.
 */
#include <atomic>
#include <cstdint>
#include <new>
#include <utility>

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

}  // namespace

// Memory that buffers cut from one region share, with how many hold it: the
// region while it lives, and each buffer cut from it.
class paragraph_block {
public:
    explicit paragraph_block(std::uint8_t* bytes) : bytes_(bytes) {}
    paragraph_block(const paragraph_block&) = delete;
    paragraph_block& operator=(const paragraph_block&) = delete;

    // Relaxed order is enough: the region that calls this has its own hold, so the count can't
    // reach zero meanwhile.
    void hold() { holders_.fetch_add(1, std::memory_order_relaxed); }
    // The last to let go gives the memory back, and the block with it.
    void let_go() {
        // fetch_sub returns the count before the decrement, so 1 means this was the last holder;
        // acq_rel makes what the other holders did to the memory happen before its release.
        if (holders_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
        release_zeroed(bytes_);
        delete this;
    }

private:
    ~paragraph_block() = default;
    std::uint8_t* bytes_;
    std::atomic<std::size_t> holders_{1};
};

bool regions_back_buffers() { return cut_from_regions; }

void paragraph_release::operator()(std::uint8_t* bytes) const {
    if (block != nullptr) {
        block->let_go();
    } else {
        release_zeroed(bytes);
    }
}

paragraph_buffer alloc_paragraphs(std::int32_t byte_count) {
    if (byte_count < 0) return {};
    if (!seams::allocation_allowed(byte_count)) return {};
    const std::size_t capacity = paragraph_capacity(static_cast<std::size_t>(byte_count));
    paragraph_buffer buffer;
    buffer.bytes.reset(allocate_zeroed(capacity));
    if (!buffer.bytes) return {};
    buffer.capacity = capacity;
    return buffer;
}

// The source is left without a block, so its destructor lets go of nothing and the holder count
// stays right.
paragraph_region::paragraph_region(paragraph_region&& other) noexcept
    : block_(std::exchange(other.block_, nullptr)),
      base_(std::exchange(other.base_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      used_(std::exchange(other.used_, 0)) {}

paragraph_region::~paragraph_region() {
    if (block_ != nullptr) block_->let_go();
}

bool paragraph_region::reserve(std::size_t bytes) {
    if (!cut_from_regions || block_ != nullptr || bytes == 0) return false;
    std::uint8_t* const base = allocate_zeroed(bytes);
    if (base == nullptr) return false;
    block_ = new (std::nothrow) paragraph_block(base);
    if (block_ == nullptr) {
        release_zeroed(base);
        return false;
    }
    base_ = base;
    size_ = bytes;
    used_ = 0;
    bring_in_pages({base_, size_});
    return true;
}

paragraph_buffer paragraph_region::alloc(std::int32_t byte_count) {
    if (block_ == nullptr || byte_count < 0) return alloc_paragraphs(byte_count);
    const std::size_t capacity = paragraph_capacity(static_cast<std::size_t>(byte_count));
    if (capacity > room()) return alloc_paragraphs(byte_count);
    // Asked only after the fallbacks, because alloc_paragraphs asks for itself.
    if (!seams::allocation_allowed(byte_count)) return {};
    paragraph_buffer buffer;
    buffer.bytes = {base_ + used_, paragraph_release{.block = block_}};
    buffer.capacity = capacity;
    block_->hold();
    // Whole paragraphs are used up, so a 20-byte request moves the next slice 32 bytes on.
    used_ += capacity;
    return buffer;
}

paragraph_region reserve_sample_memory(const song& s) {
    std::size_t total = 0;
    for (const instrument_record& record : s.instruments) {
        // Rounds as alloc does, or the region would run short: lengths 20 and 16 need 32 + 32
        // bytes.
        if (record.length != 0) total += paragraph_capacity(record.length);
    }
    paragraph_region region;
    region.reserve(total);
    return region;
}

}  // namespace vor2vop
