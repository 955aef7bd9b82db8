#include "vop/check_vop.hpp"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>

#include "base/byte_text.hpp"
#include "base/diagnostics.hpp"
#include "song/vor_limits.hpp"
#include "vop/check_pattern_block.hpp"
#include "vop/check_record.hpp"
#include "vop/file_block.hpp"
#include "vop/file_kind.hpp"
#include "vop/header_view.hpp"
#include "vop/instrument_records.hpp"
#include "vop/order_block.hpp"
#include "vop/pattern_block.hpp"
#include "vop/pointer_tables.hpp"
#include "vop/problem_list.hpp"
#include "vop/song_counts.hpp"
#include "vop/vop_format.hpp"

namespace vor2vop {

namespace {

constexpr std::size_t vor_largest_order_count = vor_order_entries + closing_order_entries;

// The signature's bytes as text, those outside printable ASCII as \xNN.
std::string shown_signature(const header_view& header) {
    std::string shown;
    for (const std::uint8_t b : header.bytes().subspan<vop_signature_at, vop_signature.size()>()) {
        shown += printable(b) ? std::string(1, static_cast<char>(b)) : "\\x" + hex(b, 2);
    }
    return shown;
}

// Walks the file in the writer's order, placing each block where the layout
// puts it (derived from the counts and the lengths of the blocks before), and
// checks every pointer against that place once the whole map is known.
class layout_check {
public:
    layout_check(std::span<const std::uint8_t> file, bool vor_lookalike, problem_list& problems,
                 std::vector<vop_block>& map)
        : file_(file), vor_lookalike_(vor_lookalike), problems_(problems), map_(map) {}

    void run();
    void judge_pointers() const;

private:
    struct placed_block {
        std::size_t begin = 0, end = 0;
        std::string name;
    };
    struct pointer_claim {
        std::size_t offset = 0;
        std::string name;
        std::uint32_t actual = 0, expected = 0;
    };

    std::size_t size() const { return file_.size(); }
    void claim(std::size_t offset, std::string name, std::uint32_t actual, std::uint32_t expected) {
        claims_.push_back({offset, std::move(name), actual, expected});
    }
    // Places a block of length bytes at para: checks the filler before it and
    // that it lies inside the file. Returns false when it does not.
    bool place(const std::string& name, std::uint32_t para, std::size_t length);
    // Adds a placed block to the map under the name the map gives it.
    void mark(std::string what, std::uint32_t para, std::size_t length) {
        map_.push_back({std::move(what), para, static_cast<std::uint32_t>(length), {}});
    }

    // Each returns false when nothing after it can be placed.
    bool is_vop_file();
    bool check_header_values(const header_view& header);
    bool check_tables(const vop_header& h);
    bool check_order_block(const vop_header& h);
    bool check_records(const vop_header& h);
    bool check_pattern_blocks(const vop_header& h);
    void check_empty_pattern(const vop_header& h, std::size_t j);
    bool check_pattern(const vop_header& h, std::size_t j, const std::string& name);
    std::size_t trusted_length(std::size_t j, std::size_t block_at, const pattern_walk& walk) const;
    bool check_sample_blocks();
    void check_nothing_follows();

    std::span<const std::uint8_t> file_;
    bool vor_lookalike_;
    problem_list& problems_;
    std::vector<vop_block>& map_;
    std::vector<placed_block> blocks_;
    std::vector<pointer_claim> claims_;
    std::size_t end_of_blocks_ = vop_header_bytes;

    // What the blocks so far say about the ones after them.
    vop_fixed_layout fixed_;
    std::optional<pointer_table> pattern_table_, instrument_table_;
    std::vector<instrument_record> records_;
    std::optional<std::uint16_t> first_sample_para_;
    std::uint32_t next_para_ = 0;  // where the next pattern or sample block begins
};

bool layout_check::place(const std::string& name, std::uint32_t para, std::size_t length) {
    const std::size_t begin = byte_of(para);
    const std::size_t filler_end = std::min(begin, size());
    expect_zero(problems_, {file_, 0}, std::min(end_of_blocks_, filler_end), filler_end,
                diagnostics::check::filler_before(name));
    if (!fits(size(), begin, length)) {
        problems_.error(size(), length == 0 ? diagnostics::check::ends_before(size(), name, begin)
                                            : diagnostics::check::ends_inside(size(), name, begin, begin + length));
        return false;
    }
    if (length != 0) blocks_.push_back({begin, begin + length, name});
    end_of_blocks_ = begin + length;
    return true;
}

void layout_check::run() {
    if (!is_vop_file()) return;
    mark("header", 0, vop_header_bytes);
    if (size() > vop_max_file_bytes) {
        problems_.error(vop_max_file_bytes, diagnostics::check::longer_than_vop(vop_max_file_bytes));
    }
    const header_view header = *header_view::of(file_);
    if (!check_header_values(header)) return;
    const vop_header& h = header.fields();
    fixed_ = header.layout();
    if (check_tables(h) && check_order_block(h) && check_records(h) && check_pattern_blocks(h) &&
        check_sample_blocks()) {
        check_nothing_follows();
    }
}

// A file is taken for a VOP file when its header has the signature or,
// failing that, every fixed value of a VOP header. Otherwise one problem
// says it is not one: a layout worked out from a foreign header would only
// add noise.
bool layout_check::is_vop_file() {
    if (size() < vop_header_bytes) {
        problems_.error(size(), diagnostics::check::not_vop_short(size(), vop_header_bytes));
        return false;
    }
    if (looks_like_vop(file_)) return true;
    problems_.error(0, diagnostics::check::not_vop_header(vor_lookalike_));
    return false;
}

// The fixed values and the counts; false when a count rules out any layout.
bool layout_check::check_header_values(const header_view& view) {
    const vop_header& h = view.fields();
    const auto header = view.bytes();
    if (!view.has_signature()) {
        problems_.error(vop_signature_at, diagnostics::check::signature_is(shown_signature(view)));
    }
    claim(vop_pattern_table_para_at, std::string(diagnostics::check::pattern_table), h.pattern_table_para,
          vop_pattern_table_para);
    for (const zero_bytes& zeros : vop_header_zeros) {
        expect_zero(problems_, {header, 0}, zeros.begin, zeros.end, diagnostics::check::header);
    }
    if (header[vop_fixed_byte_at] != vop_fixed_byte) {
        problems_.error(vop_fixed_byte_at,
                        diagnostics::check::header_byte(vop_fixed_byte_at, header[vop_fixed_byte_at], vop_fixed_byte));
    }
    if (const std::uint16_t word = view.fixed_word(); word != vop_fixed_word) {
        problems_.error(vop_fixed_word_at, diagnostics::check::header_word(vop_fixed_word_at, word, vop_fixed_word));
    }

    for (const header_count& c : view.counts()) {
        if (c.usable()) continue;
        problems_.error(c.at, diagnostics::check::count_outside(c.name, c.value, c.range.least, c.range.most));
    }
    if (!view.counts_usable()) return false;

    if (h.instrument_count > vor_instrument_count) {
        problems_.warning(vop_instrument_count_at,
                          diagnostics::check::counts_instruments(h.instrument_count, vor_instrument_count));
    }
    if (h.order_count > vor_largest_order_count) {
        problems_.warning(vop_order_count_at,
                          diagnostics::check::counts_orders(h.order_count, vor_largest_order_count));
    }
    return true;
}

// The two pointer tables, right behind the header, one after the other.
bool layout_check::check_tables(const vop_header& h) {
    claim(vop_instrument_table_para_at, std::string(diagnostics::check::instrument_table), h.instrument_table_para,
          fixed_.instrument_table_para);
    claim(vop_order_block_para_at, std::string(diagnostics::check::order_block), h.order_block_para,
          fixed_.order_block_para);
    const std::size_t pattern_table_bytes = pointer_table::bytes_for(h.pattern_count);
    if (!place(std::string(diagnostics::check::pattern_table), vop_pattern_table_para, pattern_table_bytes)) {
        return false;
    }
    mark("pattern pointers", vop_pattern_table_para, pattern_table_bytes);
    pattern_table_ = pointer_table::at(file_, vop_pattern_table_para, h.pattern_count);
    const std::size_t instrument_table_bytes = pointer_table::bytes_for(h.instrument_count);
    if (!place(std::string(diagnostics::check::instrument_table), fixed_.instrument_table_para,
               instrument_table_bytes)) {
        return false;
    }
    mark("instrument pointers", fixed_.instrument_table_para, instrument_table_bytes);
    instrument_table_ = pointer_table::at(file_, fixed_.instrument_table_para, h.instrument_count);
    return true;
}

// The order block: zero prefix, entries with zero reserved bytes, and a
// count that ends the list with one 255 behind its last used entry.
bool layout_check::check_order_block(const vop_header& h) {
    const std::size_t length = order_block_bytes(h.order_count);
    if (!place(std::string(diagnostics::check::order_block), fixed_.order_block_para, length)) return false;
    mark("order block", fixed_.order_block_para, length);
    const order_block orders = *order_block::at(file_, fixed_.order_block_para, h.order_count);
    const file_block& block = orders.block();
    expect_zero(problems_, block, 0, vop_order_prefix_bytes, diagnostics::check::order_prefix);
    const auto entry_at = [](std::size_t i) { return order_block::entry_at(i); };
    const auto pattern_of = [&](std::size_t i) { return orders.pattern(i); };
    for (std::size_t i = 0; i < h.order_count; ++i) {
        expect_zero(problems_, block, entry_at(i) + 1, entry_at(i) + order_entry_bytes, diagnostics::order_entry(i));
        if (pattern_of(i) == vor_no_order) {
            problems_.warning(block.offset(entry_at(i)), diagnostics::check::order_reads_as_none(i, vor_no_order));
        }
    }
    const std::size_t last = h.order_count - 1u;
    if (h.order_count < order_capacity) {
        if (pattern_of(last) != no_pattern) {
            problems_.error(block.offset(entry_at(last)),
                            diagnostics::check::last_order_entry(last, pattern_of(last), no_pattern));
        } else if (h.order_count > order_counts.least && pattern_of(last - 1) == no_pattern) {
            problems_.error(vop_order_count_at,
                            diagnostics::check::order_count_past_end(h.order_count, last - 1, no_pattern));
        }
    } else if (pattern_of(last) == no_pattern && pattern_of(last - 1) == no_pattern) {
        problems_.error(vop_order_count_at, diagnostics::check::order_count_full(order_capacity, last - 1, no_pattern));
    }
    return true;
}

// The records area and the pointers to its records; the count ends at the
// last record with a sample.
bool layout_check::check_records(const vop_header& h) {
    if (!place(std::string(diagnostics::check::records_area), fixed_.records_para,
               instrument_record_bytes * h.instrument_count)) {
        return false;
    }
    mark("records", fixed_.records_para, instrument_record_bytes * h.instrument_count);
    const records_area area = *records_area::at(file_, fixed_.records_para, h.instrument_count);
    const pointer_table& table = *instrument_table_;
    for (std::size_t i = 0; i < area.size(); ++i) {
        const record_view record = area[i];
        const std::size_t record_at = record.offset();
        claim(table.offset(i), diagnostics::check::record_of(i + 1), table[i],
              static_cast<std::uint32_t>(fixed_.records_para + vop_record_paras * i));
        check_record(record.bytes(), i, record_at, problems_);
        const instrument_record& r = records_.emplace_back(record.record());
        if (r.type == record_type_sample && !first_sample_para_) first_sample_para_ = r.data_para;
        if (r.type == record_type_sample && i >= vor_instrument_count) {
            problems_.warning(record_at, diagnostics::check::sample_beyond_vor(i + 1, vor_instrument_count));
        }
    }
    if (h.instrument_count > instrument_counts.least && records_.back().type != record_type_sample) {
        problems_.error(area[h.instrument_count - 1u].offset(),
                        diagnostics::check::last_instrument_empty(h.instrument_count));
    }
    return true;
}

// Pattern blocks, one after the other in pattern order behind the records.
bool layout_check::check_pattern_blocks(const vop_header& h) {
    next_para_ = fixed_.first_pattern_para;
    const pointer_table& table = *pattern_table_;
    for (std::size_t j = 0; j < table.size(); ++j) {
        const std::string name = diagnostics::pattern(j);
        claim(table.offset(j), name, table[j], next_para_);
        if (pattern_block_is_empty(table.paras(), j, first_sample_para_, size())) {
            mark(name, next_para_, 0);
            check_empty_pattern(h, j);
        } else if (!check_pattern(h, j, name)) {
            return false;
        }
    }
    return true;
}

void layout_check::check_empty_pattern(const vop_header& h, std::size_t j) {
    if (j == 0 && h.first_pattern_size != 0) {
        problems_.error(vop_first_pattern_size_at, diagnostics::check::first_length_but_empty(h.first_pattern_size));
    }
    const std::size_t pointer_at = pattern_table_->offset(j);
    if (j + 1 == pattern_table_->size() && j > 0) {
        problems_.error(pointer_at, diagnostics::check::last_pattern_empty(j));
    } else if (j + 1 < pattern_table_->size()) {
        problems_.warning(pointer_at, diagnostics::check::pattern_empty(j));
    }
}

bool layout_check::check_pattern(const vop_header& h, std::size_t j, const std::string& name) {
    const std::size_t block_at = byte_of(next_para_);
    if (!place(name, next_para_, 0)) return false;
    const pattern_walk walk = check_pattern_block(pattern_block::at(file_, next_para_), j, problems_);
    if (j == 0 && h.first_pattern_size != walk.stated) {
        problems_.error(vop_first_pattern_size_at,
                        diagnostics::check::first_length_differs(h.first_pattern_size, walk.stated));
    }
    const std::size_t length = trusted_length(j, block_at, walk);
    if (!walk.walked && !fits(size(), block_at, length)) return false;  // already reported: the file ends inside
    if (!place(name, next_para_, length)) return false;
    mark(name, next_para_, length);
    next_para_ = static_cast<std::uint32_t>(paragraphs_for(block_at + length));
    return true;
}

// The rows and the length field agree in a sound block. Where they don't,
// take the one that meets the next block, so one damaged byte gives one
// report rather than a misplaced rest of the file.
std::size_t layout_check::trusted_length(std::size_t j, std::size_t block_at, const pattern_walk& walk) const {
    if (!walk.walked) return walk.stated;
    if (*walk.walked == walk.stated) return *walk.walked;
    const auto meets_next = [&](std::size_t candidate) {
        const std::size_t end = block_at + candidate;
        if (j + 1 < pattern_table_->size()) return paragraphs_for(end) == (*pattern_table_)[j + 1];
        if (first_sample_para_) return paragraphs_for(end) == *first_sample_para_;
        return end == size();
    };
    return !meets_next(*walk.walked) && meets_next(walk.stated) ? walk.stated : *walk.walked;
}

// Sample blocks, in record order behind the pattern blocks.
bool layout_check::check_sample_blocks() {
    const std::size_t records_at = byte_of(fixed_.records_para);
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const instrument_record& r = records_[i];
        if (r.type != record_type_sample) continue;
        const std::string name = diagnostics::check::sample_of(i + 1);
        claim(records_at + instrument_record_bytes * i + record_data_para_at, name, r.data_para, next_para_);
        if (r.length > vop_max_block_bytes) return false;  // reported with the record; nothing after it can be placed
        if (!place(name, next_para_, r.length)) return false;
        mark("sample " + std::to_string(i + 1), next_para_, r.length);
        next_para_ = static_cast<std::uint32_t>(paragraphs_for(byte_of(next_para_) + r.length));
    }
    return true;
}

void layout_check::check_nothing_follows() {
    if (size() <= end_of_blocks_) return;
    const std::size_t extra = size() - end_of_blocks_;
    problems_.error(end_of_blocks_, diagnostics::check::bytes_follow(extra, end_of_blocks_ - 1));
}

void layout_check::judge_pointers() const {
    for (const pointer_claim& c : claims_) {
        if (c.actual == c.expected) continue;
        const std::size_t at = byte_of(c.actual);
        std::string what = diagnostics::check::placed_at(c.name, paragraph_text(c.actual));
        if (at > size()) {
            what += diagnostics::check::placed_past_end;
        } else {
            for (const placed_block& b : blocks_) {
                if (b.name != c.name && at >= b.begin && at < b.end) {
                    what += diagnostics::check::placed_inside(b.name, b.begin, b.end);
                    break;
                }
            }
        }
        what += diagnostics::check::layout_puts_at(c.expected);
        problems_.error(c.offset, what);
    }
}

}  // namespace

vop_map strict_check(std::span<const std::uint8_t> file, bool vor_lookalike) {
    problem_list problems;
    vop_map map;
    layout_check check(file, vor_lookalike, problems, map.blocks);
    check.run();
    check.judge_pointers();
    std::stable_sort(problems.items.begin(), problems.items.end(),
                     [](const vop_problem& a, const vop_problem& b) { return a.offset < b.offset; });
    map.problems = std::move(problems.items);
    // Each problem shows in the last block that begins at or before its
    // offset: the block itself, or the one whose filler or end it concerns.
    for (const vop_problem& p : map.problems) {
        const auto after =
            std::upper_bound(map.blocks.begin(), map.blocks.end(), p.offset,
                             [](std::size_t at, const vop_block& b) { return at < byte_of(b.paragraph); });
        if (after != map.blocks.begin()) std::prev(after)->problem_offsets.push_back(p.offset);
    }
    return map;
}

bool any_error(std::span<const vop_problem> problems) {
    return std::any_of(problems.begin(), problems.end(), [](const vop_problem& p) { return !p.warning; });
}

}  // namespace vor2vop
