/*
 * Brings in the next window once get() has used up the current one, first adding the old one's
 * length to consumed_ so that bytes_delivered() stays right when at_ returns to 0.
 */
#include "io/source_stream.hpp"

namespace vor2vop {

int source_stream::refill_and_get() {
    if (reached_end_ || failed()) return end_of_file;
    consumed_ += static_cast<std::uint32_t>(filled_);
    at_ = 0;
    filled_ = 0;
    // Bytes in memory form a single window, so nothing follows it.
    if (from_memory_ || !file_.is_open()) {
        reached_end_ = true;
        return end_of_file;
    }
    const std::int64_t got = file_.read(buffer_);
    if (got < 0) {
        read_errno_ = file_.read_error();
        return end_of_file;
    }
    if (got == 0) {
        reached_end_ = true;
        return end_of_file;
    }
    window_ = buffer_.data();
    filled_ = static_cast<std::size_t>(got);
    return window_[at_++];
}

}  // namespace vor2vop
