/*
 * Steps shared by runs that speak through the caller's message_sink. None of them keeps state or
 * ends the process, so a status or a false has effect only when the caller acts on it.
 */
#include "programs/common/program_run.hpp"

#include "base/diagnostics.hpp"
#include "base/quoted_name.hpp"
#include "io/path_queries.hpp"

namespace vor2vop {

exit_status print_text(message_sink& out, const std::string& text) {
    return out.print(text) ? exit_status::success : exit_status::failure;
}

exit_status refuse_command_line(message_sink& out, std::string_view program, const std::string& what) {
    out.complain("", diagnostics::see_help(what, program));
    return exit_status::trouble;
}

void warn_of_ignored(std::span<const std::string> ignored, message_sink& out) {
    if (ignored.empty()) return;
    std::string names;
    // The blank is added only once names holds something, so the list does not begin with one.
    for (const std::string& name : ignored) {
        if (!names.empty()) names += ' ';
        names += quoted_name(name);
    }
    out.warn("", diagnostics::ignoring_arguments(ignored.size(), names));
}

bool output_folder_exists(const std::string& output, message_sink& out) {
    const std::string folder = missing_folder_of(output);
    // An empty name means that no folder is missing.
    if (folder.empty()) return true;
    out.complain(folder, diagnostics::no_such_folder);
    return false;
}

}  // namespace vor2vop
