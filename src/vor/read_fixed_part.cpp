/*
 * Reads the part of a VOR song that precedes its patterns, strictly in stream order: header,
 * instrument entries, order list. Reads past the end yield filler bytes instead of stopping, so
 * the stream's state is examined after the header and again after the order list, before the
 * result counts as loaded. On success the stream has passed the order list, and the pattern count
 * goes back to the caller, which hands it to read_patterns.
 */
#include "vor/read_fixed_part.hpp"

#include <algorithm>

#include "base/diagnostics.hpp"
#include "base/little_endian.hpp"
#include "io/system_error_text.hpp"
#include "song/instrument_record.hpp"

namespace vor2vop {

namespace {

// A byte of the fixed part; past the end it is 0xFF, the low byte of end_of_file.
std::uint8_t next_byte(source_stream& in) { return static_cast<std::uint8_t>(in.get() & 0xFF); }

// Always fills the whole array; after a short read the rest holds 0xFF, so callers must check the
// stream before relying on it.
template <std::size_t N>
void read_into(source_stream& in, std::array<std::uint8_t, N>& bytes) {
    for (auto& b : bytes) b = next_byte(in);
}

// loaded when the header's type and version bytes are there and are 2;
// otherwise what ends the load, after a diagnostic.
load_outcome judge_type_and_version(std::span<const std::uint8_t, vor_header_bytes> header, const source_stream& in,
                                    const std::string& path, message_sink& out) {
    // Tested first, since a read error can also leave too few bytes and would then be reported as
    // a file that is not a VOR song.
    if (in.failed()) {
        out.complain(path, diagnostics::read_error(system_error_text(in.read_errno())));
        return load_outcome::failed;
    }
    // The version byte is present only once vor_version_at + 1 bytes have arrived; without this
    // test, filler would be judged as the file's own marks.
    if (in.bytes_delivered() <= vor_version_at) {
        out.complain(path, diagnostics::not_vor_too_short(in.bytes_delivered()));
        return load_outcome::not_vor;
    }
    const std::uint8_t type = header[vor_type_at];
    const std::uint8_t version = header[vor_version_at];
    if (type != vor_type || version != vor_version) {
        out.complain(path, diagnostics::not_vor_marks(type, version));
        return load_outcome::not_vor;
    }
    return load_outcome::loaded;
}

}  // namespace

// The single name in the entry serves as both sample name and file name of the record.
instrument_record instrument_from_entry(std::span<const std::uint8_t, vor_instrument_entry_bytes> entry) {
    const std::span<const std::uint8_t> bytes{entry};
    instrument_record record;
    std::copy_n(bytes.begin() + vor_entry_name_at, record.sample_name.size(), record.sample_name.begin());
    record.file_name = record.sample_name;
    record.disk = bytes[vor_entry_disk_at];
    record.data_para = load_u16(bytes.subspan(vor_entry_data_para_at));
    record.length = load_u16(bytes.subspan(vor_entry_length_at));
    record.loop_start = load_u16(bytes.subspan(vor_entry_loop_start_at));
    record.loop_end = load_u16(bytes.subspan(vor_entry_loop_end_at));
    record.volume = bytes[vor_entry_volume_at];
    record.c_speed = load_u16(bytes.subspan(vor_entry_speed_at));

    // The end value vor_no_loop marks a sample without a loop; it is stored as 0 with the loop
    // flag clear, while loop_start is kept as read.
    if (record.loop_end == vor_no_loop) {
        record.loop_end = 0;
        record.flags = 0;
    } else {
        record.flags = record_flags_loop;
    }

    // A sample needs both a length and a position. An entry with length 0 and paragraph 120
    // becomes the empty record, and its name, volume and speed are dropped.
    if (record.length != 0 && record.data_para != 0) {
        record.type = record_type_sample;
        return record;
    }
    return empty_instrument_record();
}

// The order entries are reset before anything can fail, and those beyond the source's list keep
// no_pattern. The names are stored before the header is judged, so s can hold them even when the
// result is not loaded.
fixed_part read_fixed_part(source_stream& in, song& s, const std::string& path, message_sink& out) {
    for (auto& entry : s.orders) entry.pattern = no_pattern;

    std::array<std::uint8_t, vor_header_bytes> header{};
    read_into(in, header);
    std::copy_n(header.begin() + vor_song_name_at, s.header.song_name.size(), s.header.song_name.begin());
    std::copy_n(header.begin() + vor_tracker_name_at, s.header.tracker_name.size(), s.header.tracker_name.begin());
    if (const load_outcome judged = judge_type_and_version(header, in, path, out); judged != load_outcome::loaded) {
        return {judged};
    }
    s.tempo = header[vor_tempo_at];
    const unsigned pattern_count = header[vor_pattern_count_at];

    for (std::size_t i = 0; i < vor_instrument_count; ++i) {
        std::array<std::uint8_t, vor_instrument_entry_bytes> entry{};
        read_into(in, entry);
        s.instruments[i] = instrument_from_entry(entry);
    }
    for (std::size_t i = 0; i < vor_order_list_bytes; ++i) {
        s.orders[i].pattern = order_from_source(next_byte(in));
    }

    // One check covers all the reads since the header. It comes before the end test so that a read
    // error is not reported as a truncated file.
    if (in.failed()) {
        out.complain(path, diagnostics::read_error(system_error_text(in.read_errno())));
        return {load_outcome::failed};
    }
    if (in.reached_end()) {
        out.complain(path, diagnostics::truncated_before_patterns(in.bytes_delivered(), vor_patterns_at));
        return {load_outcome::truncated_header};
    }
    // Comes last, so a file that is both cut short and over the limit is reported as truncated. A
    // count of 0 passes.
    if (pattern_count > pattern_capacity) {
        out.complain(path, diagnostics::too_many_patterns(pattern_count, pattern_capacity));
        return {load_outcome::too_many_patterns};
    }
    return {load_outcome::loaded, pattern_count};
}

}  // namespace vor2vop
