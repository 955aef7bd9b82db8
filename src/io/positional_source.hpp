// Reading runs of the source file at given offsets, for the sample pass.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "io/source_file.hpp"

namespace vor2vop {

class positional_source {
public:
    // Opens path; false when it can't be opened or is not a regular file
    // (file() says which).
    bool open(const std::string& path) { return file_.open(path); }
    const source_file& file() const { return file_; }
    // Reads from bytes instead, as from a file holding them; bytes must
    // outlive the source.
    void open_bytes(std::span<const std::uint8_t> bytes) {
        bytes_ = bytes;
        from_memory_ = true;
    }
    // The length of the file when it was opened, or of the bytes.
    std::uint64_t size() const { return from_memory_ ? bytes_.size() : file_.size(); }

    // Reads into all of `into` from byte offset `at`, stopping early only at
    // the end of the file. Returns the bytes read, or -1 when a read fails
    // (read_error() says why).
    std::int64_t read_at(std::uint64_t at, std::span<std::uint8_t> into);
    int read_error() const { return file_.read_error(); }

private:
    source_file file_;
    std::span<const std::uint8_t> bytes_;
    bool from_memory_ = false;
};

}  // namespace vor2vop
