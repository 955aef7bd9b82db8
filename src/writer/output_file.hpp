// An output file written under a temporary name beside its final name and
// renamed over it only once everything was written and closed. Every write,
// move and close is checked; the first failure sticks, and an uncommitted file
// is removed when the object goes away.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

namespace vor2vop {

class output_file {
public:
    output_file() = default;
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;
    ~output_file() { discard(); }

    // Creates the temporary file for final_path. False, with error() set, when
    // final_path is a directory, exists but may not be written, or the
    // temporary can't be created.
    bool create(const std::string& final_path);

    // Stream operations; each does nothing once a failure has happened.
    void write(std::span<const std::uint8_t> bytes);
    void write_u8(std::uint8_t value);
    void write_u16(std::uint16_t value);
    std::uint32_t tell();
    void skip(std::uint32_t count);  // forward from here, also past the end
    void seek(std::uint32_t offset);

    // Closes the temporary and renames it to the final name. False, with the
    // temporary removed, when anything failed on the way.
    bool commit();

    bool failed() const { return error_ != 0; }
    // errno of the first failure, and what was being done.
    int error() const { return error_; }
    const std::string& failed_action() const { return failed_action_; }

private:
    void fail(const char* action, int err);
    void discard();

    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;  // the stream's buffer; outlives file_
    std::string final_path_;
    std::string temp_path_;
    std::uint64_t written_ = 0;  // bytes handed to write, for fault injection
    int error_ = 0;
    std::string failed_action_;
};

// Test seam: make the next output files fail at one chosen step.
struct output_fault {
    bool fail_create = false;
    std::int64_t fail_write_after_bytes = -1;  // a write that would pass this many bytes fails
    bool fail_seek = false;
    bool fail_close = false;
    bool fail_rename = false;
};
void set_output_fault(const output_fault& fault);

}  // namespace vor2vop
