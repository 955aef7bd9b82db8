// Sequential, buffered reading of the source file, one byte at a time. A byte
// read past the end yields end_of_file (all bits set), as often as it is asked.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "io/source_file.hpp"

namespace vor2vop {

inline constexpr int end_of_file = -1;

class source_stream {
public:
    source_stream() = default;
    source_stream(const source_stream&) = delete;
    source_stream& operator=(const source_stream&) = delete;

    // Opens path; false when it can't be opened or is not a regular file
    // (file() says which).
    bool open(const std::string& path) { return file_.open(path); }
    const source_file& file() const { return file_; }
    // Reads bytes instead of a file, exactly as it would read a file holding
    // them; bytes must outlive the stream.
    void open_bytes(std::span<const std::uint8_t> bytes) {
        from_memory_ = true;
        window_ = bytes.data();
        filled_ = bytes.size();
    }

    // The next byte, 0 to 255, or end_of_file once the file is exhausted or a
    // read has failed (see failed()).
    int get() {
        if (at_ < filled_) return window_[at_++];
        return refill_and_get();
    }

    // Bytes of the file delivered so far (stops growing at the end).
    std::uint32_t bytes_delivered() const { return consumed_ + static_cast<std::uint32_t>(at_); }
    bool reached_end() const { return reached_end_; }
    // A read error (not the end of the file) happened; its errno.
    bool failed() const { return read_errno_ != 0; }
    int read_errno() const { return read_errno_; }

private:
    int refill_and_get();

    source_file file_;
    std::array<std::uint8_t, 65536> buffer_{};
    // What get() hands out: the part of buffer_ the last read filled. Reading
    // from bytes already in memory only needs this to point at them.
    const std::uint8_t* window_ = buffer_.data();
    std::size_t at_ = 0;
    std::size_t filled_ = 0;
    std::uint32_t consumed_ = 0;  // bytes of the windows before the current one
    bool reached_end_ = false;
    bool from_memory_ = false;
    int read_errno_ = 0;
};

}  // namespace vor2vop
