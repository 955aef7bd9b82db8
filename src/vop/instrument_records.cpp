/*
 * Converts an instrument record to and from its stored bytes, and finds records within a file.
 * encode_record and decode_record share one set of offsets, so a field added to one must be added
 * to the other. The at() functions check bounds once, and later access relies on that. Views keep
 * spans into the file, which must outlive them; fields are decoded only when record() is called.
 */
#include "vop/instrument_records.hpp"

#include <algorithm>

#include "base/little_endian.hpp"
#include "vop/file_block.hpp"

namespace vor2vop {

std::array<std::uint8_t, instrument_record_bytes> encode_record(const instrument_record& record) {
    // Starts zeroed, so any byte that no field covers is written as 0.
    std::array<std::uint8_t, instrument_record_bytes> bytes{};
    const std::span<std::uint8_t> out{bytes};
    bytes[record_type_at] = record.type;
    std::copy(record.file_name.begin(), record.file_name.end(), out.begin() + record_file_name_at);
    store_u16(out.subspan(record_data_para_at), record.data_para);
    store_u32(out.subspan(record_length_at), record.length);
    store_u32(out.subspan(record_loop_start_at), record.loop_start);
    store_u32(out.subspan(record_loop_end_at), record.loop_end);
    bytes[record_volume_at] = record.volume;
    bytes[record_disk_at] = record.disk;
    bytes[record_flags_at] = record.flags;
    store_u32(out.subspan(record_c_speed_at), record.c_speed);
    std::copy(record.sample_name.begin(), record.sample_name.end(), out.begin() + record_sample_name_at);
    return bytes;
}

instrument_record decode_record(std::span<const std::uint8_t, instrument_record_bytes> bytes) {
    instrument_record record;
    const std::span<const std::uint8_t> in{bytes};
    record.type = bytes[record_type_at];
    std::copy_n(in.begin() + record_file_name_at, record.file_name.size(), record.file_name.begin());
    record.data_para = load_u16(in.subspan(record_data_para_at));
    record.length = load_u32(in.subspan(record_length_at));
    record.loop_start = load_u32(in.subspan(record_loop_start_at));
    record.loop_end = load_u32(in.subspan(record_loop_end_at));
    record.volume = bytes[record_volume_at];
    record.disk = bytes[record_disk_at];
    record.flags = bytes[record_flags_at];
    record.c_speed = load_u32(in.subspan(record_c_speed_at));
    std::copy_n(in.begin() + record_sample_name_at, record.sample_name.size(), record.sample_name.begin());
    return record;
}

}  // namespace vor2vop

namespace vor2vop {

// Takes any byte offset, with no need for it to fall on a paragraph.
std::optional<record_view> record_view::at(std::span<const std::uint8_t> file, std::size_t offset) {
    if (!fits(file.size(), offset, instrument_record_bytes)) return std::nullopt;
    return record_view(file.subspan(offset).first<instrument_record_bytes>(), offset);
}

std::optional<records_area> records_area::at(std::span<const std::uint8_t> file, std::uint32_t para,
                                             std::size_t count) {
    const std::size_t offset = byte_of(para);
    // Checks the whole area at once: 3 records at offset 160 need 240 bytes, so a file under 400
    // bytes gives nothing. A count of 0 gives an empty area if the offset is within the file or at
    // its end.
    if (!fits(file.size(), offset, instrument_record_bytes * count)) return std::nullopt;
    return records_area(file.subspan(offset, instrument_record_bytes * count), offset, count);
}

// Does not check i, which must be below size(). In an area at offset 160, record 2 begins 160
// bytes into the area and reports offset 320.
record_view records_area::operator[](std::size_t i) const {
    return {bytes_.subspan(instrument_record_bytes * i).first<instrument_record_bytes>(),
            offset_ + instrument_record_bytes * i};
}

}  // namespace vor2vop
