#include "io/source_stream.hpp"

#include <unistd.h>

#include <cerrno>

namespace vor2vop {

int source_stream::refill_and_get() {
    if (reached_end_ || failed()) return end_of_file;
    consumed_ += static_cast<std::uint32_t>(filled_);
    at_ = 0;
    filled_ = 0;
    if (from_memory_ || file_.fd() < 0) {
        reached_end_ = true;
        return end_of_file;
    }
    ssize_t got = 0;
    do {
        got = ::read(file_.fd(), buffer_.data(), buffer_.size());
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        read_errno_ = errno != 0 ? errno : EIO;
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
