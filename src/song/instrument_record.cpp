/*
 * Converts an instrument record between its fields and its fixed byte layout, both directions
 * using one set of offsets so that they agree. Field values are neither checked nor adjusted on
 * the way.
 */
#include "song/instrument_record.hpp"

#include <algorithm>

#include "song/little_endian.hpp"

namespace vor2vop {

// Field offsets within the record.
namespace {
constexpr std::size_t type_at = 0;
// The name has bytes 1 to 13, up to data_para at 14; a longer one would run into the fields stored
// after it.
constexpr std::size_t file_name_at = 1;
constexpr std::size_t data_para_at = 14;
constexpr std::size_t length_at = 16;
constexpr std::size_t loop_start_at = 20;
constexpr std::size_t loop_end_at = 24;
constexpr std::size_t volume_at = 28;
constexpr std::size_t disk_at = 30;
constexpr std::size_t flags_at = 31;
// Takes bytes 32 to 35. Bytes 36 to 47, like byte 29, belong to no field here.
constexpr std::size_t c_speed_at = 32;
constexpr std::size_t sample_name_at = 48;
}  // namespace

std::array<std::uint8_t, instrument_record_bytes> encode_record(const instrument_record& record) {
    // Starts all zero, so bytes that no field covers come out as 0. A record that held something
    // else there doesn't encode back to the same bytes after decoding.
    std::array<std::uint8_t, instrument_record_bytes> bytes{};
    const std::span<std::uint8_t> out{bytes};
    bytes[type_at] = record.type;
    std::copy(record.file_name.begin(), record.file_name.end(), out.begin() + file_name_at);
    store_u16(out.subspan(data_para_at), record.data_para);
    store_u32(out.subspan(length_at), record.length);
    store_u32(out.subspan(loop_start_at), record.loop_start);
    store_u32(out.subspan(loop_end_at), record.loop_end);
    bytes[volume_at] = record.volume;
    bytes[disk_at] = record.disk;
    bytes[flags_at] = record.flags;
    store_u32(out.subspan(c_speed_at), record.c_speed);
    std::copy(record.sample_name.begin(), record.sample_name.end(), out.begin() + sample_name_at);
    return bytes;
}

// The fixed extent puts the record's length in the type, so a caller must have a full record and
// no length is checked here.
instrument_record decode_record(std::span<const std::uint8_t, instrument_record_bytes> bytes) {
    instrument_record record;
    const std::span<const std::uint8_t> in{bytes};
    record.type = bytes[type_at];
    std::copy_n(in.begin() + file_name_at, record.file_name.size(), record.file_name.begin());
    record.data_para = load_u16(in.subspan(data_para_at));
    record.length = load_u32(in.subspan(length_at));
    record.loop_start = load_u32(in.subspan(loop_start_at));
    record.loop_end = load_u32(in.subspan(loop_end_at));
    record.volume = bytes[volume_at];
    record.disk = bytes[disk_at];
    record.flags = bytes[flags_at];
    record.c_speed = load_u32(in.subspan(c_speed_at));
    std::copy_n(in.begin() + sample_name_at, record.sample_name.size(), record.sample_name.begin());
    return record;
}

}  // namespace vor2vop
