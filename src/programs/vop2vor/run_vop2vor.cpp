#include "programs/vop2vor/run_vop2vor.hpp"

#include <vector>

#include <getopt.h>

#include "base/quoted_name.hpp"
#include "programs/common/program_run.hpp"
#include "programs/common/version_text.hpp"
#include "vor2vop/vop2vor.hpp"

namespace vor2vop {

namespace {

enum option_code : int { help_option = 'h', force_option = 'f', version_option = 256 };

constexpr option long_options[] = {
    {"help", no_argument, nullptr, help_option},
    {"force", no_argument, nullptr, force_option},
    {"version", no_argument, nullptr, version_option},
    {nullptr, 0, nullptr, 0},
};

struct command_line {
    bool help = false, version = false, force = false;
    std::string unknown;  // the first option not recognised, as given
    std::vector<std::string> operands;
};

command_line parse(std::span<const std::string> args) {
    command_line parsed;
    // getopt_long reorders what it is given: its own copies of the arguments.
    std::vector<std::string> copies(args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    opterr = 0;  // the diagnostic is the program's own
    optind = 0;  // from the start, whatever an earlier parse left
    const int argc = static_cast<int>(copies.size());
    for (;;) {
        const int code = getopt_long(argc, argv.data(), "hf", long_options, nullptr);
        if (code == -1) break;
        switch (code) {
        case help_option: parsed.help = true; break;
        case force_option: parsed.force = true; break;
        case version_option: parsed.version = true; break;
        default:
            if (parsed.unknown.empty()) {
                parsed.unknown = optopt != 0 ? std::string("-") + static_cast<char>(optopt)
                                             : argv[static_cast<std::size_t>(optind - 1)];
            }
            break;
        }
    }
    for (auto i = static_cast<std::size_t>(optind); i < copies.size(); ++i) parsed.operands.emplace_back(argv[i]);
    return parsed;
}

}  // namespace

int run_vop2vor(std::span<const std::string> args, message_sink& out) {
    const command_line line = parse(args);
    if (!line.unknown.empty())
        return refuse_command_line(out, "vop2vor", "unknown option " + quoted_name(line.unknown));
    if (line.help) return print_text(out, std::string(vop2vor_usage_text) + vop2vor_help_text);
    if (line.version) return print_text(out, version_text("vop2vor"));
    if (line.operands.empty()) return print_text(out, vop2vor_usage_text);
    if (line.operands.front() == "-") {
        // The conventional name of standard input, which has no folder to write beside.
        return refuse_command_line(out, "vop2vor", "- is not a source: standard input cannot be converted");
    }

    warn_of_ignored(std::span(line.operands).subspan(1), out);
    const std::string source = vop_source_name_for(line.operands.front());
    const conversion_result result =
        vop_to_vor_file(source, vor_output_name_for(source), {.replace_existing = line.force}, out);
    return result.converted() ? conversion_status::ok : conversion_status::failed;
}

}  // namespace vor2vop
