#include "programs/vor2vop/conversion.hpp"

#include "base/quoted_name.hpp"
#include "programs/common/program_run.hpp"
#include "programs/common/version_text.hpp"
#include "vor2vop/convert.hpp"

namespace vor2vop {

int run_conversion(std::span<const std::string> args, message_sink& out) {
    std::span<const std::string> operands = args.size() > 1 ? args.subspan(1) : args.subspan(args.size());
    if (!operands.empty()) {
        const std::string& first = operands.front();
        if (first == "--help" || first == "-h") return print_text(out, std::string(usage_text) + help_text);
        if (first == "--version") return print_text(out, version_text("vor2vop"));
        if (first == "--") {
            operands = operands.subspan(1);
        } else if (first == "-") {
            // The conventional name of standard input, which is not a file
            // this program can read twice and write beside.
            return refuse_command_line(out, "vor2vop", "- is not a source: standard input cannot be converted");
        } else if (first.starts_with('-')) {
            return refuse_command_line(out, "vor2vop", "unknown option " + quoted_name(first));
        }
    }
    if (operands.empty()) return print_text(out, usage_text);

    warn_of_ignored(operands.subspan(1), out);
    const std::string source = source_name_for(operands.front());
    const conversion_result result = convert_file(source, output_name_for(source), out);
    return result.converted() ? conversion_status::ok : conversion_status::failed;
}

}  // namespace vor2vop
