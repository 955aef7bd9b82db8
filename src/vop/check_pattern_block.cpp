#include "vop/check_pattern_block.hpp"

#include <array>
#include <string>

#include "base/diagnostics.hpp"
#include "codec/packed_format.hpp"
#include "song/vor_limits.hpp"
#include "vop/vop_format.hpp"

namespace vor2vop {

namespace {

bool volume_from_vor(std::uint8_t volume) {
    // 0..127 as the source states it (65 becomes 255), 248 and up where the
    // source ended inside a cell.
    return (volume <= vor_largest_volume && volume != vor_no_volume) ||
           (volume & vor_volume_high_mask) == vor_volume_high_mask;
}

// Each kind of unusual value is reported once per pattern, at its first
// record, with the number of records that have it.
enum unusual : std::size_t { high_channel, note_254, high_instrument, odd_volume, high_command, unusual_kinds };

struct unusual_tally {
    std::array<std::size_t, unusual_kinds> count{};
    std::array<std::size_t, unusual_kinds> first_at{};
    std::array<std::string, unusual_kinds> first_what;

    template <typename Describe>
    void note(unusual kind, std::size_t at, Describe what) {
        if (count[kind]++ == 0) {
            first_at[kind] = at;
            first_what[kind] = what();
        }
    }
    void report(problem_list& problems) const {
        for (std::size_t k = 0; k < unusual_kinds; ++k) {
            if (count[k] == 0) continue;
            std::string what = first_what[k];
            if (count[k] > 1) what += diagnostics::check::records_in_pattern(count[k]);
            problems.warning(first_at[k], what);
        }
    }
};

// The records of one block, row by row. After the first error the rest of
// the block is likely noise, so only that one is reported; unusual values
// are tallied.
class record_walk {
public:
    record_walk(const file_block& block, std::size_t j, problem_list& problems)
        : block_(block), j_(j), problems_(problems) {}

    // Reads from behind the length field to the 64th row end, or to the end
    // of the block. Returns the bytes up to that row end when there is one.
    std::optional<std::size_t> walk() {
        const std::span<const std::uint8_t> bytes = block_.bytes;
        std::size_t at = packed_length_bytes;
        int previous_channel = -1;
        while (at < bytes.size()) {
            if (bytes[at] == row_end) {
                ++at;
                previous_channel = -1;
                if (++rows_ == grid_rows) return at;
                continue;
            }
            const std::size_t length = packed_record_length(bytes[at]);
            if (bytes.size() - at < length) break;
            check_record(bytes.subspan(at, length), at, previous_channel);
            previous_channel = bytes[at] & channel_mask;
            at += length;
        }
        return std::nullopt;
    }

    std::size_t rows() const { return rows_; }
    bool faulted() const { return reported_; }
    void report_unusual() const { tally_.report(problems_); }

private:
    // what() builds the text only for the report that is kept.
    template <typename Describe>
    void fault(std::size_t at, Describe what) {
        if (!reported_) problems_.error(at, what());
        reported_ = true;
    }

    // One record, whole inside the block, beginning at byte at of the block.
    void check_record(std::span<const std::uint8_t> record, std::size_t at, int previous_channel) {
        const std::uint8_t flag = record[0];
        const int channel = flag & channel_mask;
        const std::size_t offset = block_.offset(at);
        // Built only when there is something to say about this record.
        const auto record_name = [&] { return diagnostics::cell(j_, rows_, static_cast<std::size_t>(channel)); };
        if (record.size() == 1) {
            fault(offset, [&] { return diagnostics::check::flag_without_field(record_name(), flag); });
        }
        if (channel <= previous_channel) {
            fault(offset, [&] { return diagnostics::check::channel_order(record_name(), previous_channel); });
        }
        if (static_cast<std::size_t>(channel) >= vor_channels) {
            tally_.note(high_channel, offset, [&] {
                return diagnostics::check::channel_beyond_vor(record_name(), channel, vor_channels - 1);
            });
        }
        std::size_t k = 1;
        if (flag & note_group_flag) {
            check_note_group(record[k], record[k + 1], offset, record_name);
            k += 2;
        }
        if (flag & volume_flag) check_volume(record[k++], offset, record_name);
        if (flag & command_group_flag) check_command_group(record[k], record[k + 1], offset, record_name);
    }

    template <typename Name>
    void check_note_group(std::uint8_t note, std::uint8_t instrument, std::size_t offset, const Name& record_name) {
        if (note == empty_cell.note && instrument == empty_cell.instrument) {
            fault(offset, [&] { return diagnostics::check::no_note_no_instrument(record_name()); });
        }
        if (note == vor_no_note) {
            tally_.note(note_254, offset, [&] { return diagnostics::check::note_reads_as_none(record_name(), note); });
        }
        if (instrument > vor_largest_instrument) {
            tally_.note(high_instrument, offset, [&] {
                return diagnostics::check::instrument_beyond_vor(record_name(), instrument, vor_largest_instrument);
            });
        }
    }

    template <typename Name>
    void check_volume(std::uint8_t volume, std::size_t offset, const Name& record_name) {
        if (volume == empty_cell.volume) {
            fault(offset, [&] { return diagnostics::check::stores_empty_volume(record_name(), empty_cell.volume); });
        }
        if (!volume_from_vor(volume)) {
            tally_.note(odd_volume, offset,
                        [&] { return diagnostics::check::volume_not_from_vor(record_name(), volume); });
        }
    }

    template <typename Name>
    void check_command_group(std::uint8_t command, std::uint8_t info, std::size_t offset, const Name& record_name) {
        if (command == empty_cell.command && info == empty_cell.info) {
            fault(offset, [&] { return diagnostics::check::no_command_no_info(record_name()); });
        }
        if (command > vor_largest_command) {
            tally_.note(high_command, offset, [&] {
                return diagnostics::check::command_beyond_vor(record_name(), command, vor_largest_command);
            });
        }
    }

    file_block block_;
    std::size_t j_;
    problem_list& problems_;
    std::size_t rows_ = 0;
    bool reported_ = false;
    unusual_tally tally_;
};

// What the walk says about the block's length: it ends with its 64th row and
// its length field agrees. That is also the packer's length for the grid the
// rows describe whenever the records had no fault: each record then carries
// only groups that differ from the empty cell, one record per channel and row,
// which is the record the packer writes for that cell, so packing the grid
// again could only give the walked length back.
void judge_length(const file_block& block, std::size_t j, const record_walk& records, const pattern_walk& walk,
                  problem_list& problems) {
    if (!walk.walked) {
        if (block.bytes.size() == vop_max_block_bytes) {
            problems.error(block.at, diagnostics::check::no_last_row_end(j, grid_rows, vop_max_block_bytes));
        } else {
            problems.error(block.end(),
                           diagnostics::check::ends_inside_pattern(block.end(), j, records.rows(), grid_rows));
        }
        return;
    }
    if (*walk.walked != walk.stated) {
        problems.error(block.at, diagnostics::check::stated_length_differs(j, walk.stated, grid_rows, *walk.walked));
    }
}

}  // namespace

pattern_walk check_pattern_block(const pattern_block& pattern, std::size_t j, problem_list& problems) {
    pattern_walk walk;
    const file_block& block = pattern.room();
    const std::optional<std::uint16_t> stated = pattern.stated_length();
    if (!stated) {
        problems.error(block.end(), diagnostics::check::ends_where_pattern_begins(block.end(), j));
        return walk;
    }
    walk.stated = *stated;
    record_walk records(block, j, problems);
    walk.walked = records.walk();
    records.report_unusual();
    judge_length(block, j, records, walk, problems);
    return walk;
}

}  // namespace vor2vop
