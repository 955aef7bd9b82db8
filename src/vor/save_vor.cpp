#include "vor/save_vor.hpp"

#include <algorithm>
#include <optional>

#include "io/write_output.hpp"

namespace vor2vop {

namespace {

std::optional<vor_placement> placement_or_refusal(const vor_samples& samples, const vor_content& content,
                                                  const std::string& path, message_sink& out) {
    vor_placement placement = place_vor_samples(samples, content.front.size());
    if (placement.refusal.empty()) return placement;
    out.complain(path, "cannot write: " + placement.refusal);
    return std::nullopt;
}

}  // namespace

int save_vor(const vor_samples& samples, vor_content& content, const std::string& path, existing_output existing,
             message_sink& out) {
    const std::optional<vor_placement> placement = placement_or_refusal(samples, content, path, out);
    if (!placement) return save_failed;
    const auto ranges = vor_ranges(content.front, samples, *placement);
    return write_output(path, ranges, existing, out) ? save_ok : save_failed;
}

int save_vor_copying(const vor_samples& samples, const vor_sample_offsets& sample_at,
                     std::span<const std::uint8_t> source_bytes, vor_content& content, const std::string& path,
                     existing_output existing, const source_file& source, const std::string& source_path,
                     message_sink& out) {
    const std::optional<vor_placement> placement = placement_or_refusal(samples, content, path, out);
    if (!placement) return save_failed;
    store_data_paras(content.front, *placement);
    std::vector<copied_stretch> copies;
    copies.reserve(placement->blocks.size());
    for (const std::size_t slot : placement->blocks) {
        const copied_stretch next{sample_at[slot], byte_of(placement->data_paras[slot]), samples[slot].size()};
        // A sample that follows the one before it in the source as in the
        // output, with nothing but zero filler between, joins its copy.
        if (!copies.empty()) {
            copied_stretch& last = copies.back();
            const std::uint64_t end = last.from + last.length;
            if (next.from >= end && next.from - last.from == next.to - last.to &&
                std::all_of(source_bytes.begin() + static_cast<std::ptrdiff_t>(end),
                            source_bytes.begin() + static_cast<std::ptrdiff_t>(next.from),
                            [](std::uint8_t b) { return b == 0; })) {
                last.length = static_cast<std::size_t>(next.from + next.length - last.from);
                continue;
            }
        }
        copies.push_back(next);
    }
    return write_output_copying(path, content.front, copies, source, source_path, existing, out) ? save_ok
                                                                                                 : save_failed;
}

int save_vor_to_bytes(const vor_samples& samples, vor_content& content, const std::string& name, message_sink& out,
                      std::vector<std::uint8_t>& bytes) {
    const std::optional<vor_placement> placement = placement_or_refusal(samples, content, name, out);
    if (!placement) return save_failed;
    const auto ranges = vor_ranges(content.front, samples, *placement);
    bytes.reserve(bytes.size() + placement->file_bytes);
    append_ranges(bytes, ranges);
    return save_ok;
}

}  // namespace vor2vop
