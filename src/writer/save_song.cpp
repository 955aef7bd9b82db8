/*
 * Plans a song's layout, builds the byte ranges from it and sends them either to a file or to the
 * end of a byte vector. Both ways share the plan and the ranges, so they yield the same bytes and
 * refuse the same songs.
 */
#include "writer/save_song.hpp"

#include <optional>

#include "io/system_error_text.hpp"
#include "writer/output_file.hpp"
#include "writer/vop_layout.hpp"
#include "writer/vop_ranges.hpp"

namespace vor2vop {

namespace {

void complain_about(const output_file& file, const std::string& path, message_sink& out) {
    out.complain(path, file.failed_action() + ": " + system_error_text(file.error()));
    if (!file.leftover().empty()) {
        out.complain(file.leftover(), "cannot remove the temporary file: " + system_error_text(file.leftover_error()));
    }
}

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
    // The list views memory of ranges and of the song, so both must stay alive and unchanged until
    // the write is done.
    const vop_ranges ranges(s, *layout);

    output_file file;
    if (!file.create(path)) {
        complain_about(file, path, out);
        return save_failed;
    }
    if (!file.write(ranges.list()) || !file.commit()) {
        // A failed write leaves the temporary in place, and removing it before complaining lets a
        // leftover be reported too. After a failed commit this finds nothing left to do.
        file.discard();
        complain_about(file, path, out);
        return save_failed;
    }
    return save_ok;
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
