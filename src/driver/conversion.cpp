/*
 * Turns the command line into a help, version or usage text or into one conversion, and the
 * outcome into an exit status. Options count only as the first operand.
 */
#include "driver/conversion.hpp"

#include "driver/program_run.hpp"
#include "vor2vop/convert.hpp"
#include "vor2vop/version.hpp"

namespace vor2vop {

int run_conversion(std::span<const std::string> args, message_sink& out) {
    // subspan(1) needs at least one element, so an empty args takes subspan(0) instead.
    std::span<const std::string> operands = args.size() > 1 ? args.subspan(1) : args.subspan(args.size());
    if (!operands.empty()) {
        const std::string& first = operands.front();
        if (first == "--help" || first == "-h") return print_text(out, std::string(usage_text) + help_text);
        if (first == "--version") return print_text(out, std::string("vor2vop ") + version + "\n");
        // After "--", even a name such as "--help" is taken as the source.
        if (first == "--") operands = operands.subspan(1);
    }
    if (operands.empty()) return print_text(out, usage_text);

    warn_of_ignored(operands.subspan(1), out);
    const std::string source = source_name_for(operands.front());
    const conversion_result result = convert_file(source, output_name_for(source), out);
    return result.converted() ? exit_ok : exit_failure;
}

}  // namespace vor2vop
