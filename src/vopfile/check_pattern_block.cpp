/*
 * Checks one packed pattern block and measures it in the process. The walk reads flag bytes, row
 * ends and record fields in turn; breaches of the packing rules go to fault, which keeps the
 * first, while values that are merely unusual for a VOR song go to unusual_tally and become
 * warnings. After the walk the length field is compared with the bytes walked. A block with no
 * error so far is unpacked into the grid and its packed size computed again. The caller uses both
 * lengths to find where the next block should begin.
 */
#include "vopfile/check_pattern_block.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "codec/packed_pattern.hpp"
#include "format/vop_format.hpp"
#include "format/vor_format.hpp"
#include "song/little_endian.hpp"

namespace vor2vop {

namespace {

// The mask test accepts values with all the mask's bits set: 250 passes, 200 doesn't. 255 passes
// too, but the walk faults it separately as the empty volume.
bool volume_from_vor(std::uint8_t volume) {
    // 0..127 as the source states it (65 becomes 255), 248 and up where the
    // source ended inside a cell.
    return (volume <= vor_largest_volume && volume != vor_no_volume) ||
           (volume & vor_volume_high_mask) == vor_volume_high_mask;
}

// Each kind of unusual value is reported once per pattern, at its first
// record, with the number of records that have it.
enum unusual : std::size_t { high_channel, note_254, high_instrument, odd_volume, high_command, unusual_kinds };

// The arrays are indexed by unusual, whose last enumerator gives their size, so a new kind belongs
// before unusual_kinds.
struct unusual_tally {
    std::array<std::size_t, unusual_kinds> count{};
    std::array<std::size_t, unusual_kinds> first_at{};
    std::array<std::string, unusual_kinds> first_what;

    template <typename Describe>
    void note(unusual kind, std::size_t at, Describe what) {
        // The count is tested before it is raised, so the text is built at the first occurrence
        // and later ones cost just an increment.
        if (count[kind]++ == 0) {
            first_at[kind] = at;
            first_what[kind] = what();
        }
    }
    // Warnings come out in the order of the kinds, not of their offsets; check_vop sorts the whole
    // list later.
    void report(problem_list& problems, const std::string& reason_suffix) const {
        for (std::size_t k = 0; k < unusual_kinds; ++k) {
            if (count[k] == 0) continue;
            std::string what = first_what[k];
            if (count[k] > 1) what += " (" + std::to_string(count[k]) + " records" + reason_suffix + ")";
            problems.warning(first_at[k], what);
        }
    }
};

}  // namespace

// stated is filled in as soon as the length field can be read, and walked only if the 64th row end
// is reached. grid is written just for a block without errors up to that point, so a caller can't
// rely on its contents afterwards.
pattern_walk check_pattern_block(std::span<const std::uint8_t> file, std::size_t block_at, std::size_t j,
                                 cell_grid& grid, problem_list& problems) {
    pattern_walk walk;
    const std::string name = "pattern " + std::to_string(j);
    // The length field alone must fit here; whether the rows do is found out by walking them.
    if (!fits(file.size(), block_at, packed_length_bytes)) {
        problems.error(file.size(), "the file ends at byte " + std::to_string(file.size()) +
                                        ", where " + name + " should begin");
        return walk;
    }
    walk.stated = load_u16(file.subspan(block_at));
    // The block is cut at the end of the file or at the largest size a block may have, whichever
    // comes first. The stated length isn't used as a bound, since it is one of the things being
    // checked.
    const std::span<const std::uint8_t> block =
        file.subspan(block_at, std::min<std::size_t>(file.size() - block_at, vop_max_block_bytes));

    bool reported = false;  // after the first error the rest of the block is likely noise
    // what() builds the text only for the report that is kept.
    auto fault = [&](std::size_t at, auto what) {
        // Positions in the walk count from the start of the block, so block_at is added to get the
        // file offset.
        if (!reported) problems.error(block_at + at, what());
        reported = true;
    };
    unusual_tally tally;

    // The walk starts behind the length field but counts it, because the stated length includes it
    // as well.
    std::size_t at = packed_length_bytes;
    std::size_t row = 0;
    // -1 lies below any channel, so the first record of a row may be for channel 0. It is set back
    // at each row end.
    int previous_channel = -1;
    while (at < block.size()) {
        const std::size_t flag_at = at;
        const std::uint8_t flag = block[at++];
        if (flag == row_end) {
            previous_channel = -1;
            // row counts the rows ended so far. After the 64th the walk stops, and whatever
            // follows isn't part of this block.
            if (++row == grid_rows) {
                walk.walked = at;
                break;
            }
            continue;
        }
        const int channel = flag & channel_mask;
        // Built only when there is something to say about this record.
        const auto record_name = [&] {
            return name + ", row " + std::to_string(row) + ", channel " + std::to_string(channel);
        };
        const std::size_t length = packed_record_length(flag);
        // The length includes the flag byte: a record with all three groups takes 1 + 2 + 1 + 2 =
        // 6 bytes. With fewer left the walk ends and walked stays empty. This one test covers the
        // unguarded reads below.
        if (block.size() - flag_at < length) break;

        if (length == 1) fault(flag_at, [&] { return record_name() + ": record flag " + std::to_string(flag) + " carries no field"; });
        // Equality counts as well, so a second record for the same channel is a fault.
        if (channel <= previous_channel) {
            fault(flag_at, [&] {
                return record_name() + ": record follows one for channel " + std::to_string(previous_channel) +
                       "; records stand in ascending channel order, one per channel";
            });
        }
        previous_channel = channel;
        // The channel is unusual but well packed, so it is tallied as a warning and doesn't stop
        // the later length checks.
        if (static_cast<std::size_t>(channel) >= vor_channels) {
            tally.note(high_channel, block_at + flag_at, [&] { return record_name() + ": channel " + std::to_string(channel) +
                                                             " is used; VOR songs have channels 0 to 3"; });
        }
        // The fields are stored in the order note and instrument, volume, command and info. The
        // three steps must stay in this order, as each moves at past its own bytes.
        if (flag & note_group_flag) {
            const std::uint8_t note = block[at++];
            const std::uint8_t instrument = block[at++];
            // One of the two may be empty; a group in which both are is a fault, because the
            // record then says nothing.
            if (note == empty_cell.note && instrument == empty_cell.instrument) {
                fault(flag_at, [&] { return record_name() + ": the record stores no note and no instrument"; });
            }
            if (note == vor_no_note) {
                tally.note(note_254, block_at + flag_at,
                           [&] { return record_name() + ": note 254, which a VOR song reads as no note"; });
            }
            if (instrument > vor_largest_instrument) {
                tally.note(high_instrument, block_at + flag_at, [&] { return record_name() + ": instrument " + std::to_string(instrument) +
                                                                    "; VOR songs have instruments 1 to 31"; });
            }
        }
        if (flag & volume_flag) {
            const std::uint8_t volume = block[at++];
            if (volume == empty_cell.volume) fault(flag_at, [&] { return record_name() + ": the record stores the empty volume 255"; });
            if (!volume_from_vor(volume)) {
                tally.note(odd_volume, block_at + flag_at, [&] {
                    return record_name() + ": volume " + std::to_string(volume) + ", which no VOR song gives";
                });
            }
        }
        if (flag & command_group_flag) {
            const std::uint8_t command = block[at++];
            const std::uint8_t info = block[at++];
            if (command == empty_cell.command && info == empty_cell.info) fault(flag_at, [&] { return record_name() + ": the record stores no command and no info"; });
            if (command > vor_largest_command) {
                tally.note(high_command, block_at + flag_at, [&] { return record_name() + ": command " + std::to_string(command) +
                                                                 "; VOR songs have commands 0 to 15"; });
            }
        }
    }
    // Reported before the returns below, so the warnings appear even when the walk broke off.
    tally.report(problems, " in this pattern");

    // A block cut at the largest size ran too long, and is blamed at its start. A shorter one was
    // cut by the end of the file, and is blamed there.
    if (!walk.walked) {
        if (block.size() == vop_max_block_bytes) {
            problems.error(block_at, name + " has no 64th row end within 65535 bytes");
        } else {
            problems.error(file.size(), "the file ends at byte " + std::to_string(file.size()) + " inside " + name +
                                            ", after " + std::to_string(row) + " of its 64 rows");
        }
        return walk;
    }
    // A mismatch ends the check here but leaves both lengths in walk, for the caller to choose
    // between.
    if (*walk.walked != walk.stated) {
        problems.error(block_at, name + " states a length of " + std::to_string(walk.stated) +
                                     " bytes, but its 64 rows end after " + std::to_string(*walk.walked));
        return walk;
    }
    // A faulty record could change the packed size by itself, so a second report would add
    // nothing.
    if (reported) return walk;
    // The stated length must also be what the packer gives for the grid the
    // rows describe.
    unpack_pattern(block.first(*walk.walked), grid);
    // Just the sizes are compared, not the packed bytes.
    const std::uint16_t repacked = packed_size(grid);
    if (repacked != walk.stated) {
        problems.error(block_at, name + " is " + std::to_string(walk.stated) +
                                     " bytes long, but its cells pack into " + std::to_string(repacked));
    }
    return walk;
}

}  // namespace vor2vop
