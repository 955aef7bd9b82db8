#include "vor/vor_content.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "base/diagnostics.hpp"
#include "base/little_endian.hpp"
#include "codec/packed_pattern.hpp"
#include "vor/vor_format.hpp"

namespace vor2vop {

namespace {

constexpr std::uint8_t largest_written_volume = vor_largest_volume;

// Collects the changes and the first refusal.
struct composer {
    vor_content content;

    bool refuse(std::string why) {
        if (content.refusal.empty()) content.refusal = std::move(why);
        return false;
    }
    bool refused() const { return !content.refusal.empty(); }
};

void put_header(std::span<std::uint8_t> out, const song& s, std::size_t pattern_count) {
    std::copy(s.header.song_name.begin(), s.header.song_name.end(), out.begin() + vor_song_name_at);
    std::copy(s.header.tracker_name.begin(), s.header.tracker_name.end(), out.begin() + vor_tracker_name_at);
    out[vor_type_at] = vor_type;
    out[vor_version_at] = vor_version;
    out[vor_tempo_at] = static_cast<std::uint8_t>(s.tempo);
    out[vor_pattern_count_at] = static_cast<std::uint8_t>(pattern_count);
}

// A 16-bit field of an entry, or a refusal naming the instrument.
bool fits_field(composer& c, std::size_t slot, std::string_view what, std::uint32_t value, std::uint32_t largest) {
    if (value <= largest) return true;
    return c.refuse(diagnostics::way_back::too_large(slot + 1, what, value, largest));
}

// The entry of a record with a sample; an empty record's entry stays zero.
void put_entry(composer& c, std::span<std::uint8_t> entry, const instrument_record& r, std::size_t slot) {
    if (r.type == 0) return;
    if (r.type != 1 || r.flags > 1) {
        c.refuse(diagnostics::way_back::no_vor_form(slot + 1, r.type, r.flags));
        return;
    }
    const bool loops = r.flags == 1;
    namespace texts = diagnostics::way_back;
    if (!fits_field(c, slot, texts::sample_length, r.length, vor_largest_field) ||
        !fits_field(c, slot, texts::loop_start, r.loop_start, vor_largest_field) ||
        (loops && !fits_field(c, slot, texts::loop_end, r.loop_end, vor_no_loop - 1u)) ||
        !fits_field(c, slot, texts::speed, r.c_speed, vor_largest_field)) {
        return;
    }
    if (r.file_name != r.sample_name) c.content.changes.push_back({vor_change_kind::names_differ, 0, 0, 0, slot, 0});
    std::copy(r.sample_name.begin(), r.sample_name.end(), entry.begin() + vor_entry_name_at);
    entry[vor_entry_disk_at] = r.disk;
    store_u16(entry.subspan(vor_entry_length_at), static_cast<std::uint16_t>(r.length));
    store_u16(entry.subspan(vor_entry_loop_start_at), static_cast<std::uint16_t>(r.loop_start));
    store_u16(entry.subspan(vor_entry_loop_end_at), loops ? static_cast<std::uint16_t>(r.loop_end) : vor_no_loop);
    entry[vor_entry_volume_at] = r.volume;
    store_u16(entry.subspan(vor_entry_speed_at), static_cast<std::uint16_t>(r.c_speed));
}

void put_instruments(composer& c, std::span<std::uint8_t> out, const song& s) {
    for (std::size_t slot = 0; slot < instrument_capacity && !c.refused(); ++slot) {
        const instrument_record& r = s.instruments[slot];
        if (slot >= vor_instrument_count) {
            if (r.type != 0) {
                c.refuse(diagnostics::way_back::sample_beyond_vor(slot + 1, vor_instrument_count));
            }
            continue;
        }
        put_entry(c,
                  out.subspan(vor_instrument_table_at + vor_instrument_entry_bytes * slot, vor_instrument_entry_bytes),
                  r, slot);
    }
}

void put_orders(composer& c, std::span<std::uint8_t> out, const song& s) {
    for (std::size_t i = 0; i < order_capacity; ++i) {
        const std::uint8_t pattern = s.orders[i].pattern;
        if (i >= vor_order_list_bytes) {
            if (pattern != no_pattern) {
                c.refuse(diagnostics::way_back::order_beyond_vor(i, pattern, vor_order_list_bytes));
                return;
            }
            continue;
        }
        if (pattern == vor_no_order) c.content.changes.push_back({vor_change_kind::order_99, 0, 0, 0, i, pattern});
        out[vor_order_list_at + i] = pattern == no_pattern ? vor_no_order : pattern;
    }
}

// Why a cell of channels 0 to 3 cannot be written. Out of line, like the
// changes below: the usual cell needs neither, and its few instructions then
// need no registers saved for them.
[[gnu::cold, gnu::noinline]] void refuse_cell(composer& c, const cell& in, std::size_t pattern, std::size_t row,
                                              std::size_t channel) {
    if (in.instrument > vor_largest_instrument) {
        c.refuse(diagnostics::way_back::instrument_beyond_vor(diagnostics::cell(pattern, row, channel), in.instrument,
                                                              vor_largest_instrument));
        return;
    }
    c.refuse(diagnostics::way_back::command_beyond_vor(diagnostics::cell(pattern, row, channel), in.command,
                                                       vor_largest_command));
}

bool odd_volume(std::uint8_t volume) {
    return volume == vor_no_volume || (volume > largest_written_volume && volume != empty_cell.volume);
}

// A note or volume that a VOR song would read back as another: listed, and
// written as what it reads back as.
[[gnu::cold, gnu::noinline]] void change_cell(composer& c, std::uint8_t& note, std::uint8_t& volume,
                                              std::size_t pattern, std::size_t row, std::size_t channel) {
    if (note == vor_no_note) {
        c.content.changes.push_back({vor_change_kind::note_254, pattern, row, channel, 0, note});
        note = vor_empty_note;
    }
    if (odd_volume(volume)) {
        c.content.changes.push_back({vor_change_kind::volume, pattern, row, channel, 0, volume});
        volume = empty_cell.volume;
    }
}

// The four bytes of one cell of channels 0 to 3, or a refusal.
void put_cell(composer& c, std::span<std::uint8_t> out, const cell& in, std::size_t pattern, std::size_t row,
              std::size_t channel) {
    if (in.instrument > vor_largest_instrument || in.command > vor_largest_command) [[unlikely]] {
        refuse_cell(c, in, pattern, row, channel);
        return;
    }
    std::uint8_t note = in.note;
    std::uint8_t volume = in.volume;
    if (note == vor_no_note || odd_volume(volume)) [[unlikely]] {
        change_cell(c, note, volume, pattern, row, channel);
    }
    if (volume == empty_cell.volume) volume = vor_no_volume;
    const auto bytes = encode_vor_cell(note, in.instrument, volume, in.command, in.info);
    std::memcpy(out.data(), bytes.data(), bytes.size());
}

// The first cell of channels 4 to 31 that holds something, in row order.
std::optional<std::pair<std::size_t, std::size_t>> event_beyond_vor_channels(const cell_grid& grid) {
    // The channels lie one after another: one comparison settles the usual case.
    const std::size_t first = grid_index(vor_channels, 0);
    if (std::memcmp(&grid[first], &empty_pattern_grid[first], (grid.size() - first) * sizeof(cell)) == 0) {
        return std::nullopt;
    }
    for (std::size_t row = 0; row < vor_rows; ++row) {
        for (std::size_t channel = vor_channels; channel < grid_channels; ++channel) {
            if (grid[grid_index(channel, row)] != empty_cell) return std::pair{row, channel};
        }
    }
    return std::nullopt;
}

void refuse_beyond_vor_channels(composer& c, std::size_t pattern, std::size_t row, std::size_t channel) {
    c.refuse(
        diagnostics::way_back::channel_beyond_vor(diagnostics::cell(pattern, row, channel), channel, vor_channels - 1));
}

void put_pattern(composer& c, std::span<std::uint8_t> out, const cell_grid& grid, std::size_t pattern) {
    if (const auto beyond = event_beyond_vor_channels(grid)) {
        refuse_beyond_vor_channels(c, pattern, beyond->first, beyond->second);
        return;
    }
    for (std::size_t row = 0; row < vor_rows; ++row) {
        for (std::size_t channel = 0; channel < vor_channels; ++channel) {
            put_cell(c, out.subspan((row * vor_channels + channel) * vor_cell_bytes, vor_cell_bytes),
                     grid[grid_index(channel, row)], pattern, row, channel);
            if (c.refused()) return;
        }
    }
}

// A pattern whose cells are all empty, as written.
constexpr std::array<std::uint8_t, vor_pattern_bytes> empty_vor_pattern = [] {
    constexpr auto empty =
        encode_vor_cell(vor_empty_note, empty_cell.instrument, vor_no_volume, empty_cell.command, empty_cell.info);
    std::array<std::uint8_t, vor_pattern_bytes> bytes{};
    for (std::size_t at = 0; at < bytes.size(); at += empty.size()) std::copy(empty.begin(), empty.end(), &bytes[at]);
    return bytes;
}();

// The pattern's cells straight from its records, without unpacking them into
// a grid first, for records that come as the packer writes them: rows in
// turn, channels ascending within a row. The cells, changes and refusal are
// then the grid's, found in the same order. Returns false, with nothing said
// and nothing changed, for any other records (a channel twice in a row, say,
// or a pattern cut short), whose meaning the grid settles.
bool put_pattern_from_records(composer& c, std::span<std::uint8_t> out, std::span<const std::uint8_t> packed,
                              std::size_t pattern) {
    std::copy(empty_vor_pattern.begin(), empty_vor_pattern.end(), out.begin());
    const std::size_t changes_before = c.content.changes.size();
    std::optional<std::pair<std::size_t, std::size_t>> beyond;  // the first event in channels 4 to 31
    std::size_t previous_row = 0;
    int previous_channel = -1;
    bool in_order = true;
    const bool whole = for_each_record(packed, [&](std::size_t row, std::uint8_t flag, const std::uint8_t* fields) {
        const int channel = flag & channel_mask;
        if (row != previous_row) previous_channel = -1;
        in_order = in_order && channel > previous_channel;
        previous_row = row;
        previous_channel = channel;
        if (!in_order || beyond) return;
        cell in = empty_cell;
        apply_record(in, flag, fields);
        const auto ch = static_cast<std::size_t>(channel);
        if (ch >= vor_channels) {
            if (in != empty_cell) beyond = std::pair{row, ch};
            return;
        }
        if (c.refused()) return;
        put_cell(c, out.subspan((row * vor_channels + ch) * vor_cell_bytes, vor_cell_bytes), in, pattern, row, ch);
    });
    if (!whole || !in_order) {
        c.content.changes.resize(changes_before);
        c.content.refusal.clear();
        return false;
    }
    // An event beyond channel 3 refuses the pattern before any of its cells does.
    if (beyond) {
        c.content.refusal.clear();
        refuse_beyond_vor_channels(c, pattern, beyond->first, beyond->second);
    }
    return true;
}

// Patterns 0 to the last one present, each of them there.
std::size_t count_vor_patterns(composer& c, const song& s) {
    std::size_t count = 0;
    for (std::size_t j = 0; j < pattern_capacity; ++j) {
        if (s.pattern_data[j]) count = j + 1;
    }
    for (std::size_t j = 0; j < count; ++j) {
        if (s.pattern_data[j]) continue;
        c.refuse(diagnostics::way_back::pattern_missing(j, count - 1));
        return 0;
    }
    return count;
}

}  // namespace

std::string describe(const vor_change& change) {
    namespace texts = diagnostics::way_back;
    const auto place = [&] { return diagnostics::cell(change.pattern, change.row, change.channel); };
    switch (change.kind) {
    case vor_change_kind::note_254: return texts::note_written_as_none(place(), change.value);
    case vor_change_kind::volume:
        if (change.value == vor_no_volume) return texts::volume_written_as_none(place(), change.value);
        return texts::volume_above(place(), change.value, largest_written_volume);
    case vor_change_kind::order_99: return texts::order_written_as_none(change.index, change.value);
    case vor_change_kind::names_differ: return texts::sample_name_kept(change.index + 1);
    }
    return {};
}

vor_content compose_vor_content(const song& s) {
    composer c;
    const std::size_t pattern_count = count_vor_patterns(c, s);
    if (c.refused()) return std::move(c.content);
    c.content.pattern_count = pattern_count;
    c.content.front.assign(vor_patterns_at + vor_pattern_bytes * pattern_count, 0);
    const std::span<std::uint8_t> front{c.content.front};
    put_header(front, s, pattern_count);
    put_instruments(c, front, s);
    if (!c.refused()) put_orders(c, front, s);
    std::unique_ptr<cell_grid> grid;  // 10 KiB, kept off the stack; only for records out of order
    for (std::size_t j = 0; j < pattern_count && !c.refused(); ++j) {
        const std::span<std::uint8_t> out = front.subspan(vor_patterns_at + vor_pattern_bytes * j, vor_pattern_bytes);
        if (put_pattern_from_records(c, out, s.packed_pattern(j), j)) continue;
        if (!grid) grid = std::make_unique<cell_grid>();
        if (unpack_pattern(s.packed_pattern(j), *grid) != unpacked_grid_bytes) {
            c.refuse(diagnostics::way_back::pattern_not_whole(j, grid_rows));
            break;
        }
        put_pattern(c, out, *grid, j);
    }
    if (c.refused()) c.content.changes.clear();
    return std::move(c.content);
}

}  // namespace vor2vop
