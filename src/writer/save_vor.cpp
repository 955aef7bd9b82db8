/*
 * Places the samples behind the front part, then writes the resulting ranges to a file or appends
 * them to a byte vector. A refused placement ends either path before front is modified or any
 * output is made.
 */
#include "writer/save_vor.hpp"

#include <optional>

#include "writer/save_song.hpp"
#include "writer/vop_ranges.hpp"
#include "writer/write_output.hpp"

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
    // This stores the data paragraphs in content.front itself, which is why content is not const.
    // The ranges then point into that vector, so it must not be resized before they are used.
    const auto ranges = vor_ranges(content.front, samples, *placement);
    return write_output(path, ranges, existing, out) ? save_ok : save_failed;
}

int save_vor_to_bytes(const vor_samples& samples, vor_content& content, const std::string& name, message_sink& out,
                      std::vector<std::uint8_t>& bytes) {
    const std::optional<vor_placement> placement = placement_or_refusal(samples, content, name, out);
    if (!placement) return save_failed;
    const auto ranges = vor_ranges(content.front, samples, *placement);
    // What bytes already holds is kept; the file's bytes go behind it.
    bytes.reserve(bytes.size() + placement->file_bytes);
    append_ranges(bytes, ranges);
    return save_ok;
}

}  // namespace vor2vop
