#include "driver/conversion.hpp"

#include "io/quoted_name.hpp"
#include "io/version_text.hpp"
#include "vor2vop/convert.hpp"

namespace vor2vop {

namespace {

int print(message_sink& out, const std::string& text) {
    return out.print(text) ? conversion_status::ok : conversion_status::failed;
}

int refuse(message_sink& out, const std::string& what) {
    out.complain("", what + "; see vor2vop --help");
    return conversion_status::usage_error;
}

// Says which arguments after the source go unused: one run converts one song.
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

}  // namespace

int run_conversion(std::span<const std::string> args, message_sink& out) {
    std::span<const std::string> operands = args.size() > 1 ? args.subspan(1) : args.subspan(args.size());
    if (!operands.empty()) {
        const std::string& first = operands.front();
        if (first == "--help" || first == "-h") return print(out, std::string(usage_text) + help_text);
        if (first == "--version") return print(out, version_text("vor2vop"));
        if (first == "--") {
            operands = operands.subspan(1);
        } else if (first == "-") {
            // The conventional name of standard input, which is not a file
            // this program can read twice and write beside.
            return refuse(out, "- is not a source: standard input cannot be converted");
        } else if (first.starts_with('-')) {
            return refuse(out, "unknown option " + quoted_name(first));
        }
    }
    if (operands.empty()) return print(out, usage_text);

    warn_of_ignored(operands.subspan(1), out);
    const std::string source = source_name_for(operands.front());
    const conversion_result result = convert_file(source, output_name_for(source), out);
    return result.converted() ? conversion_status::ok : conversion_status::failed;
}

}  // namespace vor2vop
