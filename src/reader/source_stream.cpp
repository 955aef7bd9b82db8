/*
 * Feeds the sequential reader from a buffer, refilled by fread when it runs out, and turns both
 * the end of the file and a read error into end_of_file.
 */
#include "reader/source_stream.hpp"

#include <cerrno>

namespace vor2vop {

bool source_stream::open(const std::string& path) {
    close();
    errno = 0;
    file_ = std::fopen(path.c_str(), "rb");
    return file_ != nullptr;
}

void source_stream::close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
}

// Once the end or an error is recorded, later calls return at once without touching the file. The
// old fill is added to consumed_ before filled_ is overwritten, or the count would lose a buffer.
int source_stream::refill_and_get() {
    if (file_ == nullptr || reached_end_ || failed()) return end_of_file;
    consumed_ += static_cast<std::uint32_t>(filled_);
    at_ = 0;
    errno = 0;
    filled_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    if (filled_ == 0) {
        if (std::ferror(file_)) {
            read_errno_ = errno != 0 ? errno : EIO;
        } else {
            reached_end_ = true;
        }
        return end_of_file;
    }
    return buffer_[at_++];
}

// The two reads are separate statements because their order matters: bytes 0x34 0x12 give 0x1234.
std::uint16_t source_stream::get_u16() {
    const int low = get();
    const int high = get();
    return static_cast<std::uint16_t>((low & 0xFF) | ((high & 0xFF) << 8));
}

}  // namespace vor2vop
