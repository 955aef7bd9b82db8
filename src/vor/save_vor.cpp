/*
 * Places the samples first, so that a refusal leaves the target untouched, then writes by one of
 * two routes. From memory, the front and the samples go out in one append. From the source file,
 * the front is appended and the sample stretches are copied after it, joined where possible. Both
 * routes end in commit, except that a source fault discards the target.
 */
#include "vor/save_vor.hpp"

#include <algorithm>
#include <vector>

#include "base/diagnostics.hpp"
#include "io/system_error_text.hpp"

namespace vor2vop {

namespace {

// The stretches that copy each block from the source to its place.
std::vector<copied_stretch> copies_for(const vor_samples& samples, const vor_placement& placement,
                                       const sample_copies_from& from) {
    std::vector<copied_stretch> copies;
    copies.reserve(placement.blocks.size());
    for (const std::size_t slot : placement.blocks) {
        const copied_stretch next{from.sample_at[slot], byte_of(placement.data_paras[slot]), samples[slot].size()};
        // A sample that follows the one before it in the source as in the
        // output, with nothing but zero filler between, joins its copy.
        if (!copies.empty()) {
            copied_stretch& last = copies.back();
            const std::uint64_t end = last.from + last.length;
            // The order of the tests matters: next.from >= end keeps the filler range valid for
            // all_of. The filler is copied too, so it must be zero. For example, 100 bytes going
            // from 2000 to 1600 and 50 from 2112 to 1712 are both 112 apart; if bytes 2100 to 2111
            // are zero, they become one copy of 162 bytes.
            if (next.from >= end && next.from - last.from == next.to - last.to &&
                std::all_of(from.bytes.begin() + static_cast<std::ptrdiff_t>(end),
                            from.bytes.begin() + static_cast<std::ptrdiff_t>(next.from),
                            [](std::uint8_t b) { return b == 0; })) {
                last.length = static_cast<std::size_t>(next.from + next.length - last.from);
                continue;
            }
        }
        copies.push_back(next);
    }
    return copies;
}

// Writes front, then copies each stretch to its place; the source's faults
// said naming it.
bool write_copying(std::span<const std::uint8_t> front, std::span<const copied_stretch> copies,
                   const sample_copies_from& from, output_target& target, message_sink& out) {
    const auto source_fault = [&](const std::string& what) {
        out.complain(from.name, what);
        target.discard();
        return false;
    };
    const byte_range ranges[] = {front};
    bool written = target.append(ranges);
    for (const copied_stretch& c : copies) {
        if (!written) break;
        int source_error = 0;
        switch (target.copy(from.file, c, source_error)) {
        case copy_outcome::copied: break;
        case copy_outcome::source_ended: return source_fault(std::string(diagnostics::changed_while_read));
        case copy_outcome::source_failed: return source_fault(diagnostics::read_error(system_error_text(source_error)));
        // This break leaves only the switch; the test at the top of the loop then stops the
        // copying, and commit gives the result.
        case copy_outcome::output_failed: written = false; break;
        }
    }
    // Checked after the last copy, to cover all of them, and before commit puts the file in place.
    // After an output failure it is skipped, so the source isn't blamed.
    if (written && !from.file.unchanged()) return source_fault(std::string(diagnostics::changed_while_read));
    return target.commit();
}

}  // namespace

bool save_vor(const vor_samples& samples, vor_content& content, const sample_copies_from* copies, output_target& target,
              message_sink& out) {
    const vor_placement placement = place_vor_samples(samples, content.front.size());
    if (!placement.refusal.empty()) {
        out.complain(target.name(), diagnostics::cannot_write(placement.refusal));
        return false;
    }
    if (!target.begin(placement.file_bytes)) return false;
    if (copies != nullptr) {
        // The entries' data paragraphs are still 0 here and must be filled in before the front is
        // written.
        store_data_paras(content.front, placement);
        return write_copying(content.front, copies_for(samples, placement, *copies), *copies, target, out);
    }
    target.append(vor_ranges(content.front, samples, placement));
    return target.commit();
}

}  // namespace vor2vop
