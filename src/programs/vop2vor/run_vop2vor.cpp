/*
 * Carries one run from arguments to exit status. The options are gathered first, then refusals,
 * help, version and usage are answered, and only after those is the source name completed and
 * given to vop_to_vor_file.
 */
#include "programs/vop2vor/run_vop2vor.hpp"

#include <optional>

#include "base/diagnostics.hpp"
#include "base/system_texts.hpp"
#include "programs/common/command_line.hpp"
#include "programs/common/program_run.hpp"
#include "programs/common/version_text.hpp"
#include "vor2vop/vop2vor.hpp"

namespace vor2vop {

namespace {

// Ids with a short form are that letter; 256 lies above every 8-bit character, so --version can't
// clash with one.
enum option_id : int { opt_help = 'h', opt_force = 'f', opt_output = 'o', opt_quiet = 'q', opt_version = 256 };

constexpr option_rule options[] = {
    {"help", 'h', opt_help, nullptr},
    {"force", 'f', opt_force, nullptr},
    {"output", 'o', opt_output, diagnostics::output_needs_a_name},
    {"quiet", 'q', opt_quiet, nullptr},
    {"version", 0, opt_version, nullptr},
};

constexpr command_line_rules rules{options, option_order::anywhere, true, refused_naming::letter_or_given};

}  // namespace

exit_status run_vop2vor(std::span<const std::string> args, message_sink& out) {
    const parsed_command_line line = parse_command_line(args, rules);
    // A refused argument wins over everything else on the line, --help included.
    if (!line.refused.empty()) return refuse_command_line(out, "vop2vor", line.refused);
    bool help = false, show_version = false, quiet = false;
    vop_to_vor_options conversion;
    std::optional<std::string> output;
    for (const given_option& given : line.options) {
        switch (given.id) {
        case opt_help: help = true; break;
        case opt_version: show_version = true; break;
        case opt_force: conversion.replace_existing = true; break;
        case opt_quiet: quiet = true; break;
        case opt_output:
            if (given.value.empty()) return refuse_command_line(out, "vop2vor", diagnostics::output_needs_a_name);
            // When -o is repeated, the last name counts.
            output = given.value;
            break;
        default: break;
        }
    }
    // Help goes before version, and both before a missing source.
    if (help) return print_text(out, std::string(system_texts::vop2vor_usage) + vop2vor_help_text);
    if (show_version) return print_text(out, version_text("vop2vor"));
    if (line.operands.empty()) return print_text(out, system_texts::vop2vor_usage);
    if (line.operands.front() == "-") {
        // The conventional name of standard input, which has no folder to write beside.
        return refuse_command_line(out, "vop2vor", std::string(diagnostics::standard_input_refused));
    }

    // There is at least one operand here, so subspan(1) is valid; with exactly one it is empty and
    // no warning is given.
    warn_of_ignored(std::span(line.operands).subspan(1), out);
    if (output && !output_folder_exists(*output, out)) return exit_status::failure;
    const std::string source = vop_source_name_for(line.operands.front());
    // Only the conversion is silenced: help and version texts have already gone to out, and
    // warnings still reach it.
    quiet_sink silenced(out);
    return exit_status_of(
        vop_to_vor_file(source, output ? *output : vor_output_name_for(source), conversion, quiet ? silenced : out));
}

}  // namespace vor2vop
