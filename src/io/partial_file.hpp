// Reading a file into memory but for stretches left out: for a VOP file on
// its way back, whose samples the output gets straight from the file. Left
// out, a stretch's bytes stay zero (and its pages untouched) until it is
// filled in; the file stays open for that and for copying from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/byte_stretch.hpp"
#include "io/pages.hpp"
#include "io/positional_source.hpp"
#include "vor2vop/messages.hpp"

namespace vor2vop {

class partial_file {
public:
    // Opens path and makes room for its first limit bytes (at most 2 GiB),
    // all of it when shorter, every byte zero. False after a diagnostic on
    // out.complain naming path, as read_whole_file says it: it can't be
    // opened, is not a regular file, or memory runs out.
    bool open(const std::string& path, std::size_t limit, message_sink& out);

    // Reads the bytes from `from` on, all but those of left_out (ascending,
    // not overlapping). False when the file ended early or a read failed:
    // the caller then reads the file whole, as it is now.
    [[nodiscard]] bool read_except(std::size_t from, std::span<const byte_stretch> left_out);
    // Reads one stretch left out; false as read_except.
    [[nodiscard]] bool fill(byte_stretch stretch);

    // The file's bytes, as many as it had when it was opened, up to the limit.
    std::span<const std::uint8_t> bytes() const { return buffer_.span().first(size_); }
    const source_file& file() const { return source_.file(); }

private:
    positional_source source_;
    zeroed_block buffer_;
    std::size_t size_ = 0;
};

}  // namespace vor2vop
