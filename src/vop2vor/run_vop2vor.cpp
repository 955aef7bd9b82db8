/*
 * Runs one vop2vor command from its arguments to an exit status. parse collects the options and
 * operands with getopt_long, and run_vop2vor then settles them in a fixed order: an unknown
 * option, help, version, no operand, and last the conversion. An unknown option therefore wins
 * over --help, wherever it stands.
 */
#include "vop2vor/run_vop2vor.hpp"

#include <vector>

#include <getopt.h>

#include "driver/program_run.hpp"
#include "vor2vop/version.hpp"
#include "vor2vop/vop2vor.hpp"

namespace vor2vop {

namespace {

// 256 lies above any character value, so --version can't be mistaken for a short option.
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
    // These pointers go into the strings of copies, which must not be resized while argv is in
    // use. getopt_long expects the closing null.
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
                // For an unknown short option optopt holds its letter, so -x is shown as "-x". For
                // an unknown long one optopt is 0, and the whole argument is the one just passed,
                // before optind.
                parsed.unknown = optopt != 0 ? std::string("-") + static_cast<char>(optopt)
                                             : argv[static_cast<std::size_t>(optind - 1)];
            }
            break;
        }
    }
    // By now getopt_long has moved the operands behind the options, so they start at optind even
    // for "FILE -f".
    for (auto i = static_cast<std::size_t>(optind); i < copies.size(); ++i) parsed.operands.emplace_back(argv[i]);
    return parsed;
}

}  // namespace

int run_vop2vor(std::span<const std::string> args, message_sink& out) {
    const command_line line = parse(args);
    if (!line.unknown.empty()) {
        out.complain("", "unknown option '" + line.unknown + "'; see vop2vor --help");
        return exit_usage;
    }
    if (line.help) return print_text(out, std::string(vop2vor_usage_text) + vop2vor_help_text);
    if (line.version) return print_text(out, std::string("vop2vor ") + version + "\n");
    if (line.operands.empty()) return print_text(out, vop2vor_usage_text);

    // One file is converted per run, the first operand; the rest are handed on as ignored.
    warn_of_ignored(std::span(line.operands).subspan(1), out);
    const std::string source = vop_source_name_for(line.operands.front());
    const conversion_result result =
        vop_to_vor_file(source, vor_output_name_for(source), {.replace_existing = line.force}, out);
    return result.converted() ? exit_ok : exit_failure;
}

}  // namespace vor2vop
