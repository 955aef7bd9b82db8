#include "driver/conversion.hpp"

#include "vor2vop/convert.hpp"
#include "vor2vop/version.hpp"

namespace vor2vop {

namespace {

constexpr int exit_ok = 0;
constexpr int exit_failure = 1;

int print(message_sink& out, const std::string& text) { return out.print(text) ? exit_ok : exit_failure; }

// Says which arguments after the source go unused: one run converts one song.
void warn_of_ignored(std::span<const std::string> ignored, message_sink& out) {
    if (ignored.empty()) return;
    std::string names;
    for (const std::string& name : ignored) names += (names.empty() ? "" : " ") + name;
    out.warn("", "ignoring " + std::to_string(ignored.size()) +
                     (ignored.size() == 1 ? " argument after the source (" : " arguments after the source (") + names +
                     "): one run converts one song");
}

}  // namespace

int run_conversion(std::span<const std::string> args, message_sink& out) {
    std::span<const std::string> operands = args.size() > 1 ? args.subspan(1) : args.subspan(args.size());
    if (!operands.empty()) {
        const std::string& first = operands.front();
        if (first == "--help" || first == "-h") return print(out, std::string(usage_text) + help_text);
        if (first == "--version") return print(out, std::string("vor2vop ") + version + "\n");
        if (first == "--") operands = operands.subspan(1);
    }
    if (operands.empty()) return print(out, usage_text);

    warn_of_ignored(operands.subspan(1), out);
    const std::string source = source_name_for(operands.front());
    const conversion_result result = convert_file(source, output_name_for(source), out);
    return result.converted() ? exit_ok : exit_failure;
}

}  // namespace vor2vop
