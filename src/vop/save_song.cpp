#include "vop/save_song.hpp"

#include <optional>

#include "io/write_output.hpp"
#include "vop/vop_layout.hpp"
#include "vop/vop_ranges.hpp"

namespace vor2vop {

namespace {

// The song's layout, or nothing after a refusal naming path.
std::optional<vop_layout> layout_or_refusal(const song& s, const std::string& path, message_sink& out) {
    layout_result plan = plan_layout(s);
    if (plan.problem.empty()) return plan.layout;
    out.complain(path, "cannot write: " + plan.problem);
    return std::nullopt;
}

}  // namespace

int save_song(const song& s, const std::string& path, message_sink& out) {
    // Whether the song fits is known before any file exists.
    const std::optional<vop_layout> layout = layout_or_refusal(s, path, out);
    if (!layout) return save_failed;
    const vop_ranges ranges(s, *layout);
    return write_output(path, ranges.list(), existing_output::replace, out) ? save_ok : save_failed;
}

int save_song_to_bytes(const song& s, const std::string& name, message_sink& out, std::vector<std::uint8_t>& bytes) {
    const std::optional<vop_layout> layout = layout_or_refusal(s, name, out);
    if (!layout) return save_failed;
    const vop_ranges ranges(s, *layout);
    bytes.reserve(bytes.size() + layout->file_bytes);
    append_ranges(bytes, ranges.list());
    return save_ok;
}

}  // namespace vor2vop
