/*
 * Decodes the first 1168 bytes of a VOR file into the song, up to the end of the order list. Bytes
 * are taken strictly in file order, so unused ones have to be read as well. The stream keeps
 * giving end_of_file after an end or an error, which lets the reads run on untested to two
 * checkpoints, one after the version byte and one after the orders. What was stored before a
 * failure stays in the song.
 */
#include "reader/read_fixed_part.hpp"

#include <algorithm>

#include "song/little_endian.hpp"

namespace vor2vop {

namespace {

constexpr int required_type = 2;
constexpr int required_version = 2;
constexpr std::uint16_t no_loop = 0xFFFF;

// A byte of the fixed part; past the end it is 0xFF, the low byte of end_of_file.
std::uint8_t next_byte(source_stream& in) { return static_cast<std::uint8_t>(in.get() & 0xFF); }

// A short file fills the rest of the array with 0xFF without any signal here; read_fixed_part
// notices at its next check of the stream.
template <std::size_t N>
void read_into(source_stream& in, std::array<std::uint8_t, N>& bytes) {
    for (auto& b : bytes) b = next_byte(in);
}

std::string describe_byte(int value) {
    return value == end_of_file ? std::string("missing") : std::to_string(value);
}

}  // namespace

// Two-byte numbers are stored low byte first: bytes 16 and 17 holding 0xE8 0x03 give a length of
// 1000.
instrument_record instrument_from_entry(std::span<const std::uint8_t, vor_instrument_entry_bytes> entry) {
    const std::span<const std::uint8_t> bytes{entry};
    instrument_record record;
    std::copy_n(bytes.begin(), record.sample_name.size(), record.sample_name.begin());
    record.file_name = record.sample_name;
    record.disk = bytes[13];
    record.data_para = load_u16(bytes.subspan(14));
    record.length = load_u16(bytes.subspan(16));
    record.loop_start = load_u16(bytes.subspan(18));
    record.loop_end = load_u16(bytes.subspan(20));
    record.volume = bytes[22];
    record.c_speed = load_u16(bytes.subspan(24));

    // An end of 0xFFFF in the source means no loop and becomes flags 0 with end 0, while
    // loop_start stays as read. An end of 500 is kept and gives flags 1.
    if (record.loop_end == no_loop) {
        record.loop_end = 0;
        record.flags = 0;
    } else {
        record.flags = 1;
    }

    // A sample needs both a length and a data position. A length of 1000 with data_para 0 gives
    // the empty record, and the names copied above are dropped with it.
    if (record.length != 0 && record.data_para != 0) {
        record.type = 1;
        return record;
    }
    return empty_instrument_record();
}

instrument_record empty_instrument_record() {
    instrument_record empty;
    empty.volume = 64;
    empty.c_speed = 8192;
    return empty;
}

int read_fixed_part(source_stream& in, song& s, const std::string& path, console& out,
                    unsigned& pattern_count) {
    // The file supplies only the first 128 orders; entries beyond those keep this value.
    for (auto& entry : s.orders) entry.pattern = no_pattern;

    read_into(in, s.header.song_name);
    read_into(in, s.header.tracker_name);
    in.get();  // byte 28, unused
    const int type = in.get();
    const int version = in.get();
    // Tested before the type, because a read error also yields end_of_file and would otherwise be
    // reported as a wrong type byte.
    if (in.failed()) {
        out.complain(path, "read error: " + system_error_text(in.read_errno()));
        return load_failed;
    }
    if (type != required_type || version != required_version) {
        if (in.reached_end()) {
            out.complain(path, "not a VOR song: the file is only " +
                                   std::to_string(in.bytes_delivered()) + " bytes long");
        } else {
            out.complain(path, "not a VOR song: type byte " + describe_byte(type) + ", version byte " +
                                   describe_byte(version) + " (both must be 2)");
        }
        return load_not_vor;
    }

    in.get();  // byte 31, unused
    s.tempo = next_byte(in);
    const int count = in.get();
    // Steps over bytes 34 to 47, so that the next read starts at the instrument table.
    for (int skipped = 34; skipped < 48; ++skipped) in.get();

    for (std::size_t i = 0; i < vor_instrument_count; ++i) {
        std::array<std::uint8_t, vor_instrument_entry_bytes> entry{};
        read_into(in, entry);
        s.instruments[i] = instrument_from_entry(entry);
    }
    for (std::size_t i = 0; i < vor_order_list_bytes; ++i) {
        s.orders[i].pattern = order_from_source(next_byte(in));
    }

    if (in.failed()) {
        out.complain(path, "read error: " + system_error_text(in.read_errno()));
        return load_failed;
    }
    // The end counts as reached only once a byte past it was asked for, so a file of exactly 1168
    // bytes passes and one of 1167 does not.
    if (in.reached_end()) {
        out.complain(path, "truncated: the file ends at byte " + std::to_string(in.bytes_delivered()) +
                               ", before the end of its order list at byte " +
                               std::to_string(vor_patterns_at));
        return load_truncated_header;
    }
    if (count > static_cast<int>(pattern_capacity)) {
        out.complain(path, "the song has " + std::to_string(count) + " patterns; at most " +
                               std::to_string(pattern_capacity) + " can be converted");
        return load_too_many_patterns;
    }
    pattern_count = static_cast<unsigned>(count);
    return load_ok;
}

}  // namespace vor2vop
