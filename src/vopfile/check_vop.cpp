/*
 * Checks a whole VOP file and returns its problems sorted by offset. layout_check::run works out
 * where each block should lie from the counts and the lengths of the blocks before it, so a wrong
 * pointer doesn't mislead the rest of the check. Along the way place tests filler and bounds and
 * records the blocks, while claim notes pointers beside their expected values. judge_pointers must
 * run after run, because it names the block a stray pointer falls into. Errors make a file
 * malformed; warnings mark what a VOR song wouldn't give.
 */
#include "vopfile/check_vop.hpp"

#include <algorithm>
#include <limits>
#include <memory>

#include "format/vop_format.hpp"
#include "format/vor_format.hpp"
#include "song/instrument_record.hpp"
#include "song/little_endian.hpp"
#include "vopfile/check_pattern_block.hpp"
#include "vopfile/check_record.hpp"
#include "vopfile/parse_vop.hpp"
#include "vopfile/problem_list.hpp"

namespace vor2vop {

namespace {

constexpr std::size_t vor_largest_order_count = vor_order_list_bytes + 1;  // every entry and the closing 255
// Paragraph numbers in the file have 16 bits, so this 32-bit value can't equal one, while 0 can.
constexpr std::uint32_t no_paragraph = std::numeric_limits<std::uint32_t>::max();

// end is exclusive and must be above begin, as the text names the last byte: 0 and 64 give "bytes
// 0 to 63".
std::string byte_range(std::size_t begin, std::size_t end) {
    return "bytes " + std::to_string(begin) + " to " + std::to_string(end - 1);
}

std::string paragraph_text(std::uint32_t para) {
    return "paragraph " + std::to_string(para) + " (byte " + std::to_string(byte_of(para)) + ")";
}

// Walks the file in the writer's order, placing each block where the layout
// puts it (derived from the counts and the lengths of the blocks before), and
// checks every pointer against that place once the whole map is known.
class layout_check {
public:
    // Both the bytes and the problem list are borrowed and must outlive this object.
    layout_check(std::span<const std::uint8_t> file, problem_list& problems) : file_(file), problems_(problems) {}

    void run();
    void judge_pointers() const;

private:
    // The bytes from begin up to, but not including, end. Empty blocks are never stored.
    struct placed_block {
        std::size_t begin = 0, end = 0;
        std::string name;
    };
    // offset is where the pointer stands in the file, which is where a mismatch is reported, not
    // where it leads.
    struct pointer_claim {
        std::size_t offset = 0;
        std::string name;
        std::uint32_t actual = 0, expected = 0;
    };

    std::size_t size() const { return file_.size(); }
    // Just notes the pointer. Comparing it here would be too early to tell which later block it
    // falls into.
    void claim(std::size_t offset, std::string name, std::uint32_t actual, std::uint32_t expected) {
        claims_.push_back({offset, std::move(name), actual, expected});
    }
    // Places a block of length bytes at para: checks the filler before it and
    // that it lies inside the file. Returns false when it does not.
    bool place(const std::string& name, std::uint32_t para, std::size_t length);
    bool check_header_values(const vop_header& h);
    void check_order_block(const vop_header& h, std::size_t at);

    std::span<const std::uint8_t> file_;
    problem_list& problems_;
    std::vector<placed_block> blocks_;
    std::vector<pointer_claim> claims_;
    // The first byte behind the last block placed, where the next filler begins. It starts behind
    // the header, which isn't passed to place.
    std::size_t end_of_blocks_ = vop_header_bytes;
    std::unique_ptr<cell_grid> grid_ = std::make_unique<cell_grid>();  // 10 KiB: kept off the stack
};

// Called with length 0, this checks the filler and the start of a block whose length isn't known
// yet; a second call with the length then finds no filler left. On failure end_of_blocks_ stays as
// it was.
bool layout_check::place(const std::string& name, std::uint32_t para, std::size_t length) {
    const std::size_t begin = byte_of(para);
    const std::size_t filler_end = std::min(begin, size());
    // With the last block ending at byte 100 and this one at paragraph 7 (byte 112), bytes 100 to
    // 111 must be zero. Both ends are clamped to the file size, so a short file is checked as far
    // as it goes.
    expect_zero(problems_, file_, std::min(end_of_blocks_, filler_end), filler_end, "the filler before " + name);
    if (!fits(size(), begin, length)) {
        const std::string where =
            length == 0 ? ", before " + name + " at byte " + std::to_string(begin)
                        : ", inside " + name + " (" + byte_range(begin, begin + length) + ")";
        problems_.error(size(), "the file ends at byte " + std::to_string(size()) + where);
        return false;
    }
    // An empty block holds no byte that a stray pointer could fall into, so it isn't kept.
    if (length != 0) blocks_.push_back({begin, begin + length, name});
    end_of_blocks_ = begin + length;
    return true;
}

// The fixed values and the counts; false when a count rules out any layout.
bool layout_check::check_header_values(const vop_header& h) {
    const auto in = file_.first(vop_header_bytes);
    // A wrong signature is reported but doesn't end the check; the counts decide whether the
    // layout can be followed.
    if (!std::equal(vop_signature.begin(), vop_signature.end(), in.begin() + vop_signature_at)) {
        std::string shown;
        for (std::size_t k = 0; k < vop_signature.size(); ++k) {
            const std::uint8_t b = in[vop_signature_at + k];
            // Printable ASCII is shown as it is and other bytes in hexadecimal, so 0x1A becomes
            // \x1A and the message stays readable.
            if (b >= 0x20 && b < 0x7F) {
                shown += static_cast<char>(b);
            } else {
                static constexpr char hex[] = "0123456789ABCDEF";
                shown += "\\x";
                shown += hex[b >> 4];
                shown += hex[b & 0x0F];
            }
        }
        problems_.error(vop_signature_at, "the signature is \"" + shown + "\", not \"BOLK\"");
    }
    // A wrong pointer here is reported later; the table itself is read from its fixed place in any
    // case.
    claim(vop_pattern_table_para_at, "the pattern pointer table", h.pattern_table_para, vop_pattern_table_para);
    for (const zero_bytes& zeros : vop_header_zeros) expect_zero(problems_, in, zeros.begin, zeros.end, "the header");
    if (in[vop_fixed_byte_at] != vop_fixed_byte) {
        problems_.error(vop_fixed_byte_at, "header byte 42 is " + std::to_string(in[vop_fixed_byte_at]) + "; it must be 64");
    }
    if (const std::uint16_t word = load_u16(in.subspan(vop_fixed_word_at)); word != vop_fixed_word) {
        problems_.error(vop_fixed_word_at, "header bytes 44 and 45 hold " + std::to_string(word) + "; they must hold 1");
    }

    bool counts_usable = true;
    // Marks the counts as unusable instead of returning, so that several bad counts are reported
    // in one run.
    auto count = [&](std::size_t at, const char* what, std::uint32_t value, std::uint32_t low, std::uint32_t high) {
        if (value >= low && value <= high) return;
        problems_.error(at, std::string("the ") + what + " count is " + std::to_string(value) + "; it must be " +
                                std::to_string(low) + " to " + std::to_string(high));
        counts_usable = false;
    };
    count(vop_pattern_count_at, "pattern", h.pattern_count, 1, pattern_capacity);
    count(vop_instrument_count_at, "instrument", h.instrument_count, 1, instrument_capacity);
    // The lower limit of 2 matters to check_order_block, which looks at the last entry but one.
    count(vop_order_count_at, "order", h.order_count, 2, order_capacity);
    if (!counts_usable) return false;

    // The format allows more instruments than a VOR song has, so this warns and the layout is
    // still followed.
    if (h.instrument_count > vor_instrument_count) {
        problems_.warning(vop_instrument_count_at, "the header counts " + std::to_string(h.instrument_count) +
                                                       " instruments; VOR songs have 31");
    }
    if (h.order_count > vor_largest_order_count) {
        problems_.warning(vop_order_count_at, "the header counts " + std::to_string(h.order_count) +
                                                  " order entries; VOR songs give at most 129");
    }
    return true;
}

// The block must already have been placed, since the entries are read without a bounds test.
void layout_check::check_order_block(const vop_header& h, std::size_t at) {
    expect_zero(problems_, file_, at, at + vop_order_prefix_bytes, "the order prefix");
    const std::size_t entries_at = at + vop_order_prefix_bytes;
    // The pattern number is the first byte of an entry; the others must be zero.
    auto pattern_of = [&](std::size_t i) { return file_[entries_at + order_entry_bytes * i]; };
    for (std::size_t i = 0; i < h.order_count; ++i) {
        const std::size_t entry_at = entries_at + order_entry_bytes * i;
        expect_zero(problems_, file_, entry_at + 1, entry_at + order_entry_bytes, "order entry " + std::to_string(i));
        if (pattern_of(i) == vor_no_order) {
            problems_.warning(entry_at, "order entry " + std::to_string(i) +
                                            " is 99, which a VOR song reads as no entry");
        }
    }
    // The count ends the list with one 255 behind its last used entry.
    const std::size_t last = h.order_count - 1u;
    // For a count of 5, entry 4 must be 255 and entry 3 must not be. A count of 2 is exempt from
    // the second test: it is the smallest allowed, so a list with no used entry holds 255 twice.
    if (h.order_count < order_capacity) {
        if (pattern_of(last) != no_pattern) {
            problems_.error(entries_at + order_entry_bytes * last,
                            "the last order entry (" + std::to_string(last) + ") is " +
                                std::to_string(pattern_of(last)) + "; the list ends with 255");
        } else if (h.order_count > 2 && pattern_of(last - 1) == no_pattern) {
            problems_.error(vop_order_count_at, "the order count is " + std::to_string(h.order_count) +
                                                    ", but entry " + std::to_string(last - 1) +
                                                    " is already 255; the count ends one past the last used entry");
        }
    } else if (pattern_of(last) == no_pattern && pattern_of(last - 1) == no_pattern) {
        // With all 256 entries counted there may be no room for a closing 255, so the last may be
        // a used one. If entry 254 is 255 as well, the list already ends there and the count
        // should be 255.
        problems_.error(vop_order_count_at, "the order count is 256, but entries 254 and 255 are both 255");
    }
}

// Follows the file front to back, placing a block before reading from it. When a block can't be
// placed the walk returns, because later positions depend on its end; pointers claimed by then are
// still judged.
void layout_check::run() {
    // Too long a file is still checked, as its blocks may be in order.
    if (size() > vop_max_file_bytes) {
        problems_.error(vop_max_file_bytes, "the file is longer than the " + std::to_string(vop_max_file_bytes) +
                                                " bytes that a VOP file can take");
    }
    if (size() < vop_header_bytes) {
        problems_.error(size(), "the file ends at byte " + std::to_string(size()) + ", inside the 64-byte header");
        return;
    }
    const vop_header h = decode_header(file_.first<vop_header_bytes>());
    // Without usable counts the sizes of the tables can't be known, so nothing behind the header
    // is looked at.
    if (!check_header_values(h)) return;
    // Everything up to the first pattern block follows from the three counts alone, so damaged
    // header pointers don't move it.
    const vop_fixed_layout fixed = fixed_layout(h.pattern_count, h.instrument_count, h.order_count);
    claim(vop_instrument_table_para_at, "the instrument pointer table", h.instrument_table_para,
          fixed.instrument_table_para);
    claim(vop_order_block_para_at, "the order block", h.order_block_para, fixed.order_block_para);

    // Pointer tables and order block.
    if (!place("the pattern pointer table", vop_pattern_table_para, vop_pointer_bytes * h.pattern_count)) return;
    // The pointers are kept because they are also evidence: they help to tell an empty block and
    // to choose between two conflicting lengths.
    std::vector<std::uint16_t> pattern_paras(h.pattern_count);
    for (std::size_t j = 0; j < pattern_paras.size(); ++j) {
        pattern_paras[j] = load_u16(file_.subspan(vop_pattern_table_at + vop_pointer_bytes * j));
    }
    if (!place("the instrument pointer table", fixed.instrument_table_para, vop_pointer_bytes * h.instrument_count)) return;
    const std::size_t instrument_table_at = byte_of(fixed.instrument_table_para);
    const std::size_t order_at = byte_of(fixed.order_block_para);
    if (!place("the order block", fixed.order_block_para, order_block_bytes(h.order_count))) return;
    check_order_block(h, order_at);

    // Records.
    const std::size_t records_at = byte_of(fixed.records_para);
    if (!place("the records area", fixed.records_para, instrument_record_bytes * h.instrument_count)) return;
    std::vector<instrument_record> records;
    // The paragraph the first record of type 1 states, taken unchecked. It tells where the last
    // pattern should end, and stays at no_paragraph when no record has a sample.
    std::uint32_t first_sample_para = no_paragraph;
    for (std::size_t i = 0; i < h.instrument_count; ++i) {
        const std::size_t record_at = records_at + instrument_record_bytes * i;
        // Records follow one another without gaps, so the third is expected 2 * vop_record_paras
        // behind the first.
        claim(instrument_table_at + vop_pointer_bytes * i, "the record of instrument " + std::to_string(i + 1),
              load_u16(file_.subspan(instrument_table_at + vop_pointer_bytes * i)),
              static_cast<std::uint32_t>(fixed.records_para + vop_record_paras * i));
        const auto bytes = file_.subspan(record_at).first<instrument_record_bytes>();
        check_record(bytes, i, record_at, problems_);
        records.push_back(decode_record(bytes));
        if (records.back().type == 1 && first_sample_para == no_paragraph) first_sample_para = records.back().data_para;
        if (records.back().type == 1 && i >= vor_instrument_count) {
            problems_.warning(record_at, "instrument " + std::to_string(i + 1) + " has a sample; VOR songs have 31 instruments");
        }
    }
    // A single instrument may lack a sample, because the count can't go below 1.
    if (h.instrument_count > 1 && records.back().type != 1) {
        problems_.error(records_at + instrument_record_bytes * (h.instrument_count - 1u),
                        "instrument " + std::to_string(h.instrument_count) +
                            " is the last one counted but has no sample; the count ends at the last instrument with one");
    }

    // Pattern blocks, one after the other in pattern order.
    std::uint32_t para = fixed.first_pattern_para;
    // para is the place the layout gives the next block. It moves on by the lengths found, never
    // by the pointers read.
    for (std::size_t j = 0; j < pattern_paras.size(); ++j) {
        const std::string name = "pattern " + std::to_string(j);
        claim(vop_pattern_table_at + vop_pointer_bytes * j, name, pattern_paras[j], para);
        // An empty block leaves para alone, so the next pattern is expected at the same paragraph.
        // Its pointer has been claimed above and is judged like the others.
        if (pattern_block_is_empty(pattern_paras, j, first_sample_para, size())) {
            if (j == 0 && h.first_pattern_size != 0) {
                problems_.error(vop_first_pattern_size_at, "the header gives pattern 0 a length of " +
                                                               std::to_string(h.first_pattern_size) +
                                                               ", but its block is empty");
            }
            // Pattern 0 is exempt when it is the only one, since the count must be at least 1.
            if (j + 1 == pattern_paras.size() && j > 0) {
                problems_.error(vop_pattern_table_at + vop_pointer_bytes * j, name + ", the last one counted, is empty; the count ends at the last pattern the song holds");
            } else if (j + 1 < pattern_paras.size()) {
                problems_.warning(vop_pattern_table_at + vop_pointer_bytes * j, name + " is empty; VOR songs hold every pattern up to their count");
            }
            continue;
        }
        const std::size_t block_at = byte_of(para);
        // The start and the filler are checked first, as the length comes out of the walk.
        if (!place(name, para, 0)) return;
        const pattern_walk walk = check_pattern_block(file_, block_at, j, *grid_, problems_);
        if (j == 0 && h.first_pattern_size != walk.stated) {
            problems_.error(vop_first_pattern_size_at, "the header gives pattern 0 a length of " +
                                                           std::to_string(h.first_pattern_size) + ", its block states " +
                                                           std::to_string(walk.stated));
        }
        // The rows and the length field agree in a sound block. Where they
        // don't, take the one that meets the next block, so one damaged byte
        // gives one report rather than a misplaced rest of the file.
        std::size_t length = walk.walked.value_or(walk.stated);
        if (walk.walked && *walk.walked != walk.stated) {
            // paragraphs_for rounds up to the next boundary. For a block at byte 1600, a walked
            // length of 200 ends at 1800 and leads to paragraph 113, while a stated 180 ends at
            // 1780 and leads to 112. If the next pointer says 112, the stated length is taken. The
            // last pattern is measured against the first sample, or the end of the file when there
            // is none.
            auto meets_next = [&](std::size_t candidate) {
                const std::size_t end = block_at + candidate;
                if (j + 1 < pattern_paras.size()) return paragraphs_for(end) == pattern_paras[j + 1];
                if (first_sample_para != no_paragraph) return paragraphs_for(end) == first_sample_para;
                return end == size();
            };
            // The walked length stays when it meets the next block too, or when neither does.
            if (!meets_next(*walk.walked) && meets_next(walk.stated)) length = walk.stated;
        }
        // Without a 64th row end the stated length stands in. If it fits in the file the check
        // goes on behind it; otherwise place would report the short file a second time.
        if (!walk.walked && !fits(size(), block_at, length)) return;  // already reported: the file ends inside
        if (!place(name, para, length)) return;
        // The next block starts at the first boundary at or behind this end; place checks the
        // bytes between as filler.
        para = static_cast<std::uint32_t>(paragraphs_for(block_at + length));
    }

    // Sample blocks, in record order.
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Samples continue from where the last pattern left para, and records of other types take
        // no space.
        const instrument_record& r = records[i];
        if (r.type != 1) continue;
        const std::string name = "the sample of instrument " + std::to_string(i + 1);
        claim(records_at + instrument_record_bytes * i + record_data_para_at, name, r.data_para, para);
        if (r.length > vop_max_block_bytes) return;  // reported with the record; nothing after it can be placed
        if (!place(name, para, r.length)) return;
        para = static_cast<std::uint32_t>(paragraphs_for(byte_of(para) + r.length));
    }

    // Reached when the last block was placed, so what remains belongs to no block, not even as
    // filler.
    if (size() > end_of_blocks_) {
        const std::size_t extra = size() - end_of_blocks_;
        problems_.error(end_of_blocks_, std::to_string(extra) + (extra == 1 ? " byte follows" : " bytes follow") +
                                            " the last block, which ends at byte " +
                                            std::to_string(end_of_blocks_ - 1));
    }
}

void layout_check::judge_pointers() const {
    for (const pointer_claim& c : claims_) {
        // Pointers that agree are passed over, so a file laid out as expected gets no report from
        // here.
        if (c.actual == c.expected) continue;
        const std::size_t at = byte_of(c.actual);
        std::string what = c.name + " is placed at " + paragraph_text(c.actual);
        // A pointer to exactly the end of the file isn't past it, because an empty block may begin
        // there.
        if (at > size()) {
            what += ", past the end of the file";
        } else {
            for (const placed_block& b : blocks_) {
                // A pointer into its own block, say one paragraph too far, is described without
                // the "inside" part, which would only confuse. Blocks don't overlap, so the first
                // match is the one.
                if (b.name != c.name && at >= b.begin && at < b.end) {
                    what += ", inside " + b.name + " (" + byte_range(b.begin, b.end) + ")";
                    break;
                }
            }
        }
        what += "; the layout puts it at paragraph " + std::to_string(c.expected);
        problems_.error(c.offset, what);
    }
}

}  // namespace

std::vector<vop_problem> check_vop(std::span<const std::uint8_t> file) {
    problem_list problems;
    layout_check check(file, problems);
    check.run();
    check.judge_pointers();
    // Pointer problems are found last but often stand early in the file. The stable sort puts them
    // in place and keeps the order of discovery for problems at the same offset.
    std::ranges::stable_sort(problems.items, {}, &vop_problem::offset);
    return std::move(problems.items);
}

// A list with nothing but warnings, or an empty one, counts as free of errors.
bool has_errors(const std::vector<vop_problem>& problems) {
    return std::ranges::any_of(problems, [](const vop_problem& p) { return !p.warning; });
}

}  // namespace vor2vop
