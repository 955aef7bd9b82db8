/*
 * Output steps of a run: a text whose printing decides the exit status, and a single warning that
 * covers all surplus arguments.
 */
#include "driver/program_run.hpp"

namespace vor2vop {

int print_text(message_sink& out, const std::string& text) { return out.print(text) ? exit_ok : exit_failure; }

void warn_of_ignored(std::span<const std::string> ignored, message_sink& out) {
    if (ignored.empty()) return;
    std::string names;
    // The space goes before a name once names holds something, so "b" and "c" give "b c".
    for (const std::string& name : ignored) names += (names.empty() ? "" : " ") + name;
    out.warn("", "ignoring " + std::to_string(ignored.size()) +
                     (ignored.size() == 1 ? " argument after the source (" : " arguments after the source (") + names +
                     "): one run converts one song");
}

}  // namespace vor2vop
