// The instrument record as a VOP file holds it: 80 bytes, little-endian, at
// the offsets vop_format.hpp names; and the records of a file, each bounded
// by the file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "song/instrument_record.hpp"
#include "vop/vop_format.hpp"

namespace vor2vop {

std::array<std::uint8_t, instrument_record_bytes> encode_record(const instrument_record& record);
instrument_record decode_record(std::span<const std::uint8_t, instrument_record_bytes> bytes);

// One record's bytes in a file, and where they lie.
class record_view {
public:
    // The record at byte offset of file; nothing when it runs past the end.
    static std::optional<record_view> at(std::span<const std::uint8_t> file, std::size_t offset);

    std::span<const std::uint8_t, instrument_record_bytes> bytes() const { return bytes_; }
    std::size_t offset() const { return offset_; }
    instrument_record record() const { return decode_record(bytes_); }

private:
    friend class records_area;
    record_view(std::span<const std::uint8_t, instrument_record_bytes> bytes, std::size_t offset)
        : bytes_(bytes), offset_(offset) {}

    std::span<const std::uint8_t, instrument_record_bytes> bytes_;
    std::size_t offset_;
};

// The records area: count records back to back from a paragraph on, where
// the layout puts them.
class records_area {
public:
    // Nothing when the area runs past the end of file.
    static std::optional<records_area> at(std::span<const std::uint8_t> file, std::uint32_t para, std::size_t count);

    std::size_t size() const { return count_; }
    record_view operator[](std::size_t i) const;

private:
    records_area(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t count)
        : bytes_(bytes), offset_(offset), count_(count) {}

    std::span<const std::uint8_t> bytes_;  // the whole area
    std::size_t offset_;
    std::size_t count_;
};

}  // namespace vor2vop
