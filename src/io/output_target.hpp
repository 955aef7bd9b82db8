// Where a writer puts the file it writes: a file that gets its final name
// only once complete (file_output.hpp), or bytes in memory
// (bytes_output.hpp). A writer asks whether the output may be written at all,
// begins it, appends ranges or copies stretches of an open source file to
// their places, and commits it. The first failure sticks: every later step
// does nothing, and commit fails after the diagnostic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "io/input.hpp"
#include "io/source_file.hpp"

namespace vor2vop {

// One stretch of a file's bytes, in the order they are written.
using byte_range = std::span<const std::uint8_t>;

// length bytes of the source from byte from on, for byte to of the output.
struct copied_stretch {
    std::uint64_t from = 0, to = 0;
    std::size_t length = 0;
};

enum class copy_outcome {
    copied,
    source_ended,   // the source ends before the stretch does
    source_failed,  // a read of the source failed: errno in source_error
    output_failed,  // writing failed, now or before
};

class output_target {
public:
    explicit output_target(std::string name) : name_(std::move(name)) {}
    virtual ~output_target() = default;
    output_target(const output_target&) = delete;
    output_target& operator=(const output_target&) = delete;

    // The output's name: the subject of every message about it.
    const std::string& name() const { return name_; }

    // Whether the conversion of source may be written here; false after a
    // diagnostic (the output would replace the source, or an existing one
    // that is not to be replaced). Asked before anything is written.
    [[nodiscard]] virtual bool admits(const input& source) = 0;
    // Begins an output of about bytes bytes; false after a diagnostic.
    [[nodiscard]] virtual bool begin(std::uint64_t bytes) = 0;
    // Appends the ranges one after another; false once a failure happened.
    virtual bool append(std::span<const byte_range> ranges) = 0;
    // Copies a stretch of source, open, to its place; the bytes between the
    // end of what was written and that place read as zero.
    virtual copy_outcome copy(const source_file& source, const copied_stretch& stretch, int& source_error) = 0;
    // The output whole and in place; false after a diagnostic, with nothing
    // left behind.
    [[nodiscard]] virtual bool commit() = 0;
    // Gives the output up after a fault of the source, which the caller has
    // reported; nothing is left behind (or a diagnostic says what is).
    virtual void discard() = 0;
    // The bytes written so far.
    virtual std::uint64_t size() const = 0;

private:
    std::string name_;
};

}  // namespace vor2vop
