/*
 * Walks two loaded songs side by side and collects their differences in one difference_log, which
 * counts them all but keeps the text of only the first few. The comparisons run from the header
 * through orders, instruments and patterns to samples, and that order decides which texts survive
 * the limit. Each part avoids reporting what another already covers: a sample's length belongs to
 * its instrument record, and packed bytes matter only where the cells agree.
 */
#include "report/compare_songs.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "base/diagnostics.hpp"
#include "codec/packed_pattern.hpp"
#include "report/note_name.hpp"
#include "song/instrument_record.hpp"
#include "vop/song_counts.hpp"

namespace vor2vop {

namespace {

// Counts each difference and stores descriptions until the limit is reached. With a limit of 2 and
// five differences, first holds two texts and total is 5; with a limit of 0 only the count
// remains.
class difference_log {
public:
    explicit difference_log(std::size_t limit) : limit_(limit) {}

    // what() is only called for the differences that are kept.
    template <typename Describe>
    void add(Describe what) {
        if (result_.first.size() < limit_) result_.first.push_back(what());
        ++result_.total;
    }
    // Both values share one type T, so a call with two different types does not compile instead of
    // comparing converted values.
    template <typename T>
    void field(std::string_view name, T source, T output) {
        if (source == output) return;
        add([&] { return diagnostics::compare::field_differs(name, source, output); });
    }
    // Logs at most one difference per array, at the first byte that differs: for 1 2 3 and 1 9 8
    // it reports index 1 with 2 and 9, and the third byte is not mentioned.
    template <std::size_t N>
    void bytes(std::string_view name, const std::array<std::uint8_t, N>& source,
               const std::array<std::uint8_t, N>& output) {
        const auto [s, o] = std::mismatch(source.begin(), source.end(), output.begin());
        if (s == source.end()) return;
        const auto k = static_cast<std::size_t>(s - source.begin());
        field(diagnostics::compare::field_byte(name, k), *s, *o);
    }
    std::size_t total() const { return result_.total; }
    // Moves the result out, so this has to be the last call on the log.
    song_differences take() { return std::move(result_); }

private:
    std::size_t limit_;
    song_differences result_;
};

void compare_orders(const song& a, const song& b, difference_log& log) {
    for (std::size_t i = 0; i < order_capacity; ++i) {
        const std::string name = diagnostics::order_entry(i);
        log.field(diagnostics::compare::field_of(name, diagnostics::compare::order_pattern), a.orders[i].pattern,
                  b.orders[i].pattern);
        log.bytes(name, a.orders[i].reserved, b.orders[i].reserved);
    }
}

void compare_instruments(const song& a, const song& b, difference_log& log) {
    // A VOP file stores no records behind its last instrument with a sample,
    // so empty slots past the shorter table are not compared; a slot with a
    // sample further on shows up as a difference in type.
    const std::size_t shorter = std::min(count_instruments(a), count_instruments(b));
    const std::size_t longer = std::max(count_instruments(a), count_instruments(b));
    // If one song counts 5 instruments and the other 8, slots 0 to 4 are compared in full, and
    // slots 5 to 7 only where at least one record is not of the empty type.
    for (std::size_t i = 0; i < longer; ++i) {
        const instrument_record& x = a.instruments[i];
        const instrument_record& y = b.instruments[i];
        if (i >= shorter && x.type == record_type_empty && y.type == record_type_empty) continue;
        namespace texts = diagnostics::compare;
        const std::string name = diagnostics::instrument(i + 1);
        const auto of = [&](std::string_view field) { return texts::field_of(name, field); };
        log.field(of(texts::type), x.type, y.type);
        log.bytes(of(texts::file_name), x.file_name, y.file_name);
        // The position is left out only when both records are samples, because it then depends on
        // each file's own layout. If either one is something else, the raw values are compared.
        if (x.type != record_type_sample || y.type != record_type_sample)
            log.field(of(texts::data_paragraph), x.data_para, y.data_para);
        log.field(of(texts::length), x.length, y.length);
        log.field(of(texts::loop_start), x.loop_start, y.loop_start);
        log.field(of(texts::loop_end), x.loop_end, y.loop_end);
        log.field(of(texts::volume), x.volume, y.volume);
        log.field(of(texts::disk), x.disk, y.disk);
        log.field(of(texts::loop_flags), x.flags, y.flags);
        log.field(of(texts::speed), x.c_speed, y.c_speed);
        log.bytes(of(texts::sample_name), x.sample_name, y.sample_name);
    }
}

// Both grids must be completely unpacked before this is called. A cell is one difference however
// many of its fields differ, so a changed note and volume in the same cell add 1 to the total.
void compare_cells(std::size_t j, const cell_grid& x, const cell_grid& y, difference_log& log) {
    for (std::size_t row = 0; row < grid_rows; ++row) {
        for (std::size_t channel = 0; channel < grid_channels; ++channel) {
            const cell& p = x[grid_index(channel, row)];
            const cell& q = y[grid_index(channel, row)];
            if (p == q) continue;
            // The list of fields is built inside the description, so cells past the log's limit
            // cost only the comparison and the count.
            log.add([&] {
                namespace texts = diagnostics::compare;
                std::vector<texts::cell_field> fields;
                auto field = [&](std::string_view name, std::uint8_t u, std::uint8_t v, auto shown) {
                    if (u != v) fields.push_back({name, shown(u), shown(v)});
                };
                auto number = [](std::uint8_t value) { return std::to_string(value); };
                field(texts::cell_note, p.note, q.note, note_name);
                field(texts::cell_instrument, p.instrument, q.instrument, number);
                field(texts::cell_volume, p.volume, q.volume, number);
                field(texts::cell_command, p.command, q.command, number);
                field(texts::cell_info, p.info, q.info, number);
                return texts::cell_differs(diagnostics::cell(j, row, channel), fields);
            });
        }
    }
}

// Each pattern goes through stages, and the first that finds a difference ends its comparison:
// present in only one song, not unpacking to a full grid, differing cells, and last differing
// packed bytes. The two grids are allocated once and reused for every pattern.
void compare_patterns(const song& a, const song& b, difference_log& log) {
    auto x = std::make_unique<cell_grid>();
    auto y = std::make_unique<cell_grid>();
    for (std::size_t j = 0; j < pattern_capacity; ++j) {
        const std::string name = diagnostics::pattern(j);
        const bool in_a = static_cast<bool>(a.pattern_data[j]);
        const bool in_b = static_cast<bool>(b.pattern_data[j]);
        if (in_a != in_b) {
            log.add([&] { return diagnostics::compare::only_in(name, in_a); });
            continue;
        }
        // Here both songs agree on whether the pattern exists, so testing one of them is enough.
        if (!in_a) continue;
        const bool whole_a = unpack_pattern(a.packed_pattern(j), *x) == unpacked_grid_bytes;
        const bool whole_b = unpack_pattern(b.packed_pattern(j), *y) == unpacked_grid_bytes;
        // A grid that was not filled completely is not compared cell by cell, since its remaining
        // rows do not come from this pattern's data. The pattern counts as one difference instead.
        if (!whole_a || !whole_b) {
            log.add([&] { return diagnostics::compare::fewer_rows(name, !whole_a, grid_rows); });
            continue;
        }
        // The total is remembered rather than the number of kept texts, which stops growing at the
        // limit and would hide new differences.
        const std::size_t before = log.total();
        compare_cells(j, *x, *y, log);
        const auto packed_a = a.packed_pattern(j);
        const auto packed_b = b.packed_pattern(j);
        // The same cells can be packed in more than one way, so equal grids do not prove equal
        // bytes. A pattern whose cells already differ is not counted a second time here.
        if (log.total() == before && !std::equal(packed_a.begin(), packed_a.end(), packed_b.begin(), packed_b.end())) {
            log.add([&] { return diagnostics::compare::packed_differently(name, packed_a.size(), packed_b.size()); });
        }
    }
}

// A sample counts as present only when its record has the sample type and its data is loaded. All
// its differing bytes together make one difference, described by the first position and their
// number.
void compare_samples(const song& a, const song& b, difference_log& log) {
    for (std::size_t i = 0; i < instrument_capacity; ++i) {
        const bool in_a = a.instruments[i].type == record_type_sample && a.sample_data[i];
        const bool in_b = b.instruments[i].type == record_type_sample && b.sample_data[i];
        const std::string name = diagnostics::compare::sample_of(i + 1);
        if (in_a != in_b) {
            log.add([&] { return diagnostics::compare::only_in(name, in_a); });
            continue;
        }
        if (!in_a) continue;
        const auto x = a.sample(i);
        const auto y = b.sample(i);
        // Only the part that both samples have is compared: with 1000 and 900 bytes, the last 100
        // play no part here, and the lengths were already compared in compare_instruments.
        const std::size_t common = std::min(x.size(), y.size());
        std::size_t differing = 0;
        std::size_t first = common;
        for (std::size_t k = 0; k < common; ++k) {
            if (x[k] == y[k]) continue;
            // For 1 2 3 4 against 1 9 3 8, first becomes 1 and stays there while differing goes on
            // to 2.
            if (differing++ == 0) first = k;
        }
        if (differing == 0) continue;  // a difference in length is the record's
        log.add([&] { return diagnostics::compare::sample_bytes_differ(name, first, x[first], y[first], differing); });
    }
}

}  // namespace

song_differences compare_songs(const song& source, const song& output, std::size_t limit) {
    difference_log log(limit);
    log.bytes(diagnostics::compare::song_name, source.header.song_name, output.header.song_name);
    log.bytes(diagnostics::compare::tracker_name, source.header.tracker_name, output.header.tracker_name);
    log.field(diagnostics::compare::tempo, source.tempo, output.tempo);
    compare_orders(source, output, log);
    compare_instruments(source, output, log);
    compare_patterns(source, output, log);
    compare_samples(source, output, log);
    return log.take();
}

}  // namespace vor2vop
