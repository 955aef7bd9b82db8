// A pointer table of a VOP file (one u16 paragraph per pattern block, or per
// instrument record), bounded by the file and read once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "vop/vop_format.hpp"

namespace vor2vop {

class pointer_table {
public:
    // The count pointers at paragraph para of file; nothing when they run past
    // its end.
    static std::optional<pointer_table> at(std::span<const std::uint8_t> file, std::uint32_t para, std::size_t count);

    // The bytes a table of count pointers takes.
    static constexpr std::size_t bytes_for(std::size_t count) { return vop_pointer_bytes * count; }

    std::size_t size() const { return paras_.size(); }
    std::uint16_t operator[](std::size_t i) const { return paras_[i]; }
    std::span<const std::uint16_t> paras() const { return paras_; }
    // Where pointer i lies in the file.
    std::size_t offset(std::size_t i) const { return at_ + vop_pointer_bytes * i; }

private:
    pointer_table(std::size_t at, std::vector<std::uint16_t> paras) : at_(at), paras_(std::move(paras)) {}

    std::size_t at_ = 0;
    std::vector<std::uint16_t> paras_;
};

}  // namespace vor2vop
