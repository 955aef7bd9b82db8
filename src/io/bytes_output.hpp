// The output target that is bytes in memory: every byte the file would get,
// in one growing buffer. It refuses nothing and never fails; memory running
// out throws std::bad_alloc.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "io/output_target.hpp"

namespace vor2vop {

// The file's bytes in memory: every range appended to bytes.
void append_ranges(std::vector<std::uint8_t>& bytes, std::span<const byte_range> ranges);

class bytes_output final : public output_target {
public:
    using output_target::output_target;

    [[nodiscard]] bool admits(const input&) override { return true; }
    [[nodiscard]] bool begin(std::uint64_t bytes) override;
    bool append(std::span<const byte_range> ranges) override;
    // Reads the stretch from the source file into place.
    copy_outcome copy(const source_file& source, const copied_stretch& stretch, int& source_error) override;
    [[nodiscard]] bool commit() override { return true; }
    void discard() override { bytes_.clear(); }
    std::uint64_t size() const override { return bytes_.size(); }

    // The bytes written, taken out of the target.
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace vor2vop
