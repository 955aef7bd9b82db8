// What a reader reads: a file, opened afresh for each pass, or bytes held in
// memory, read exactly as a file holding them would be.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "io/positional_source.hpp"
#include "io/source_stream.hpp"

namespace vor2vop {

class input {
public:
    // The file at path; its name is path.
    static input file(std::string path) { return input(std::move(path), {}, true); }
    // bytes, which must outlive every pass over them, under the name name.
    static input memory(std::span<const std::uint8_t> bytes, std::string name) {
        return input(std::move(name), bytes, false);
    }

    // The subject of every message about the input.
    const std::string& name() const { return name_; }
    // A file: its name is a path, its passes open it.
    bool is_file() const { return is_file_; }
    // The bytes of an input held in memory.
    std::span<const std::uint8_t> bytes() const { return bytes_; }

    // Starts a pass over the input. False when the file can't be opened or
    // is not a regular file (the reader's file() says which); bytes always
    // open, and their identity is the same at every pass.
    [[nodiscard]] bool open(source_stream& in) const {
        if (is_file_) return in.open(name_);
        in.open_bytes(bytes_);
        return true;
    }
    [[nodiscard]] bool open(positional_source& in) const {
        if (is_file_) return in.open(name_);
        in.open_bytes(bytes_);
        return true;
    }

private:
    input(std::string name, std::span<const std::uint8_t> bytes, bool is_file)
        : name_(std::move(name)), bytes_(bytes), is_file_(is_file) {}

    std::string name_;
    std::span<const std::uint8_t> bytes_;
    bool is_file_ = false;
};

}  // namespace vor2vop
