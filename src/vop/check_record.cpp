#include "vop/check_record.hpp"

#include <algorithm>
#include <string>

#include "song/vor_limits.hpp"
#include "vop/instrument_records.hpp"
#include "vop/vop_format.hpp"

namespace vor2vop {

namespace {

// A record of type 0 is the reader's empty record, data_para aside, and its
// data_para is 0 too.
void check_empty_record(std::span<const std::uint8_t> in, const instrument_record& r, const std::string& name,
                        std::size_t record_at, problem_list& problems) {
    const auto empty = encode_record(empty_instrument_record());
    for (std::size_t k = 0; k < empty.size(); ++k) {
        if (k == record_data_para_at || k == record_data_para_at + 1) continue;
        if (in[k] != empty[k]) {
            problems.error(record_at + k, name + " has no sample, but byte " + std::to_string(k) +
                                              " of its record is " + std::to_string(in[k]) +
                                              "; an empty record is zero except volume " +
                                              std::to_string(empty_record_volume) + " and speed " +
                                              std::to_string(empty_record_speed));
            return;
        }
    }
    if (r.data_para != 0) {
        problems.error(record_at + record_data_para_at,
                       name + " has no sample, but its data paragraph is " + std::to_string(r.data_para));
    }
}

// The numbers of a record with a sample, each within what a VOR entry holds.
void check_numbers(const instrument_record& r, const std::string& name, std::size_t record_at, problem_list& problems) {
    const std::string largest = std::to_string(vor_largest_field);
    if (r.length == 0 || r.length > vor_largest_field) {
        problems.error(record_at + record_length_at,
                       name + " has a sample length of " + std::to_string(r.length) + "; it must be 1 to " + largest);
    }
    if (r.loop_start > vor_largest_field) {
        problems.error(record_at + record_loop_start_at,
                       name + " has a loop start of " + std::to_string(r.loop_start) + "; it is at most " + largest);
    }
    if (r.flags > record_flags_loop) {
        problems.error(record_at + record_flags_at, name + " has loop flags " + std::to_string(r.flags) +
                                                        "; only 0 (no loop) and " + std::to_string(record_flags_loop) +
                                                        " (loop) occur");
    } else if (r.flags == 0 && r.loop_end != 0) {
        problems.error(record_at + record_loop_end_at,
                       name + " does not loop, but its loop end is " + std::to_string(r.loop_end) + "; it must be 0");
    } else if (r.flags == record_flags_loop && r.loop_end >= vor_no_loop) {
        problems.error(record_at + record_loop_end_at, name + " loops, but its loop end is " +
                                                           std::to_string(r.loop_end) + "; it is at most " +
                                                           std::to_string(vor_no_loop - 1));
    }
    if (r.c_speed > vor_largest_field) {
        problems.error(record_at + record_c_speed_at,
                       name + " has a speed of " + std::to_string(r.c_speed) + "; it is at most " + largest);
    }
}

// The two copies of the name agree, and the bytes without a field are zero.
void check_names_and_zeros(std::span<const std::uint8_t> in, const instrument_record& r, const std::string& name,
                           std::size_t record_at, problem_list& problems) {
    const auto mismatch = std::mismatch(r.file_name.begin(), r.file_name.end(), r.sample_name.begin());
    if (mismatch.first != r.file_name.end()) {
        const auto k = static_cast<std::size_t>(mismatch.first - r.file_name.begin());
        // The format allows it; a VOR song never gives it.
        problems.warning(record_at + record_file_name_at + k,
                         name + ": byte " + std::to_string(k) + " of its file name differs from its sample name");
    }
    for (const zero_bytes& zeros : record_zeros) {
        for (std::size_t k = zeros.begin; k < zeros.end; ++k) {
            if (in[k] != 0) {
                problems.error(record_at + k, name + ": byte " + std::to_string(k) + " of its record is " +
                                                  std::to_string(in[k]) + "; it holds no field and must be zero");
                break;
            }
        }
    }
}

}  // namespace

void check_record(std::span<const std::uint8_t, instrument_record_bytes> bytes, std::size_t slot, std::size_t record_at,
                  problem_list& problems) {
    const std::string name = "instrument " + std::to_string(slot + 1);
    const instrument_record r = decode_record(bytes);
    if (r.type == record_type_empty) {
        check_empty_record(bytes, r, name, record_at, problems);
        return;
    }
    if (r.type != record_type_sample) {
        problems.error(record_at + record_type_at, name + " has type " + std::to_string(r.type) + "; only " +
                                                       std::to_string(record_type_empty) + " (no sample) and " +
                                                       std::to_string(record_type_sample) + " (sample) occur");
        return;
    }
    check_numbers(r, name, record_at, problems);
    check_names_and_zeros(bytes, r, name, record_at, problems);
}

}  // namespace vor2vop
