#include "programs/common/program_run.hpp"

#include "base/quoted_name.hpp"

namespace vor2vop {

int print_text(message_sink& out, const std::string& text) {
    return out.print(text) ? conversion_status::ok : conversion_status::failed;
}

int refuse_command_line(message_sink& out, std::string_view program, const std::string& what) {
    out.complain("", what + "; see " + std::string(program) + " --help");
    return conversion_status::usage_error;
}

void warn_of_ignored(std::span<const std::string> ignored, message_sink& out) {
    if (ignored.empty()) return;
    std::string names;
    for (const std::string& name : ignored) {
        if (!names.empty()) names += ' ';
        names += quoted_name(name);
    }
    out.warn("", "ignoring " + std::to_string(ignored.size()) +
                     (ignored.size() == 1 ? " argument after the source (" : " arguments after the source (") + names +
                     "): one run converts one song");
}

}  // namespace vor2vop
