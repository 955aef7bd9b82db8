#include "programs/vor2vop/conversion.hpp"

#include <optional>

#include "base/diagnostics.hpp"
#include "base/system_texts.hpp"
#include "programs/common/command_line.hpp"
#include "programs/common/program_run.hpp"
#include "programs/common/version_text.hpp"
#include "vor2vop/convert.hpp"

namespace vor2vop {

namespace {

enum option_id : int { opt_help = 'h', opt_output = 'o', opt_quiet = 'q', opt_version = 256 };

constexpr option_rule options[] = {
    {"help", 'h', opt_help, nullptr},
    {"output", 'o', opt_output, diagnostics::output_needs_a_name},
    {"quiet", 'q', opt_quiet, nullptr},
    {"version", 0, opt_version, nullptr},
};

// Options only before the source and only in full: a song's name after them
// is never taken for one.
constexpr command_line_rules rules{options, option_order::before_operands, false, refused_naming::as_given};

}  // namespace

exit_status run_conversion(std::span<const std::string> args, message_sink& out) {
    const parsed_command_line line = parse_command_line(args, rules);
    bool quiet = false;
    std::optional<std::string> output;
    // Each option counts as it comes: the help and the version end the run
    // there, whatever follows.
    for (const given_option& given : line.options) {
        switch (given.id) {
        case opt_help: return print_text(out, std::string(system_texts::vor2vop_usage) + help_text);
        case opt_version: return print_text(out, version_text("vor2vop"));
        case opt_quiet: quiet = true; break;
        case opt_output:
            if (given.value.empty()) return refuse_command_line(out, "vor2vop", diagnostics::output_needs_a_name);
            output = given.value;
            break;
        default: break;
        }
    }
    if (!line.refused.empty()) return refuse_command_line(out, "vor2vop", line.refused);
    if (line.operands.empty()) return print_text(out, system_texts::vor2vop_usage);
    if (line.operands.front() == "-" && !line.ended_by_double_dash) {
        // The conventional name of standard input, which is not a file this
        // program can read twice and write beside.
        return refuse_command_line(out, "vor2vop", std::string(diagnostics::standard_input_refused));
    }

    warn_of_ignored(std::span(line.operands).subspan(1), out);
    if (output && !output_folder_exists(*output, out)) return exit_status::failure;
    const std::string source = source_name_for(line.operands.front());
    quiet_sink silenced(out);
    return exit_status_of(convert_file(source, output ? *output : output_name_for(source), quiet ? silenced : out));
}

}  // namespace vor2vop
