/*
 * Judges one instrument record, adding each finding to problems under its offset in the file.
 * check_record decodes the bytes once and lets the type choose the path: an empty slot is compared
 * with the encoded empty record, a sample record goes through the number, name and zero-byte
 * checks, and another type ends the check with one error. The raw bytes travel along with the
 * decoded record because some rules concern bytes rather than fields.
 */
#include "vop/check_record.hpp"

#include <algorithm>
#include <string>

#include "base/diagnostics.hpp"
#include "song/vor_limits.hpp"
#include "vop/instrument_records.hpp"
#include "vop/vop_format.hpp"

namespace vor2vop {

namespace {

// A record of type 0 is the reader's empty record, data_para aside, and its
// data_para is 0 too.
void check_empty_record(std::span<const std::uint8_t> in, const instrument_record& r, std::size_t number,
                        std::size_t record_at, problem_list& problems) {
    const auto empty = encode_record(empty_instrument_record());
    for (std::size_t k = 0; k < empty.size(); ++k) {
        // data_para is skipped here and judged below as one value, so a wrong one is reported once
        // and not byte by byte.
        if (k == record_data_para_at || k == record_data_para_at + 1) continue;
        if (in[k] != empty[k]) {
            problems.error(record_at + k, diagnostics::check::empty_record_byte(number, k, in[k], empty_record_volume,
                                                                                empty_record_speed));
            // One differing byte settles it: the later bytes and data_para are then left unjudged.
            return;
        }
    }
    if (r.data_para != 0) {
        problems.error(record_at + record_data_para_at,
                       diagnostics::check::empty_record_data_para(number, r.data_para));
    }
}

// The numbers of a record with a sample, each within what a VOR entry holds.
void check_numbers(const instrument_record& r, std::size_t number, std::size_t record_at, problem_list& problems) {
    // A record of this type must have data, so length 0 is as wrong as 65536.
    if (r.length == 0 || r.length > vor_largest_field) {
        problems.error(record_at + record_length_at,
                       diagnostics::check::sample_length(number, r.length, vor_largest_field));
    }
    if (r.loop_start > vor_largest_field) {
        problems.error(record_at + record_loop_start_at,
                       diagnostics::check::loop_start(number, r.loop_start, vor_largest_field));
    }
    // The flags decide how loop_end is read, so flags above 1 leave it unjudged. With flags 0 it
    // must be 0; with flags 1 it may reach 65534, since 65535 is the VOR entry's mark for no loop.
    if (r.flags > record_flags_loop) {
        problems.error(record_at + record_flags_at, diagnostics::check::loop_flags(number, r.flags, record_flags_loop));
    } else if (r.flags == 0 && r.loop_end != 0) {
        problems.error(record_at + record_loop_end_at, diagnostics::check::loop_end_without_loop(number, r.loop_end));
    } else if (r.flags == record_flags_loop && r.loop_end >= vor_no_loop) {
        problems.error(record_at + record_loop_end_at,
                       diagnostics::check::loop_end(number, r.loop_end, vor_no_loop - 1u));
    }
    if (r.c_speed > vor_largest_field) {
        problems.error(record_at + record_c_speed_at, diagnostics::check::speed(number, r.c_speed, vor_largest_field));
    }
}

// The two copies of the name agree, and the bytes without a field are zero.
void check_names_and_zeros(std::span<const std::uint8_t> in, const instrument_record& r, std::size_t number,
                           std::size_t record_at, problem_list& problems) {
    // The warning points at the first differing byte in the file_name copy: a difference at index
    // 3 is reported at record_at + record_file_name_at + 3.
    const auto mismatch = std::mismatch(r.file_name.begin(), r.file_name.end(), r.sample_name.begin());
    if (mismatch.first != r.file_name.end()) {
        const auto k = static_cast<std::size_t>(mismatch.first - r.file_name.begin());
        // The format allows it; a VOR song never gives it.
        problems.warning(record_at + record_file_name_at + k, diagnostics::check::names_differ(number, k));
    }
    for (const zero_bytes& zeros : record_zeros) {
        for (std::size_t k = zeros.begin; k < zeros.end; ++k) {
            if (in[k] != 0) {
                problems.error(record_at + k, diagnostics::check::record_byte_not_zero(number, k, in[k]));
                // Leaves only the inner loop: a range reports just its first non-zero byte, and
                // the next range is still checked.
                break;
            }
        }
    }
}

}  // namespace

void check_record(std::span<const std::uint8_t, instrument_record_bytes> bytes, std::size_t slot, std::size_t record_at,
                  problem_list& problems) {
    // The messages count instruments from 1.
    const std::size_t number = slot + 1;
    const instrument_record r = decode_record(bytes);
    if (r.type == record_type_empty) {
        check_empty_record(bytes, r, number, record_at, problems);
        return;
    }
    if (r.type != record_type_sample) {
        problems.error(record_at + record_type_at,
                       diagnostics::check::record_type(number, r.type, record_type_empty, record_type_sample));
        return;
    }
    check_numbers(r, number, record_at, problems);
    check_names_and_zeros(bytes, r, number, record_at, problems);
}

}  // namespace vor2vop
