/*
 * Turns the command line into one mode, runs it over each file in turn, or once over a pair for a
 * comparison, and returns the worst status met. A fresh file_report stands between each run and
 * the caller's sink; it adds the heading and remembers a refused progress text, which makes the
 * status trouble and ends the loop. Usage errors return before a file is read.
 */
#include "programs/vopdump/run_vopdump.hpp"

#include <algorithm>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "base/diagnostics.hpp"
#include "base/quoted_name.hpp"
#include "base/system_texts.hpp"
#include "io/whole_file.hpp"
#include "programs/common/command_line.hpp"
#include "programs/common/version_text.hpp"
#include "programs/vopdump/json_view.hpp"
#include "vop/vop_format.hpp"
#include "vor2vop/vopfile.hpp"

namespace vor2vop {

namespace {

constexpr const char* help_text =
    "Checks VOP files strictly against their layout and shows the songs they hold.\n"
    "\n"
    "  FILE.VOP...              print a summary: names, tempo, counts, order list, instruments\n"
    "  --pattern=N FILE.VOP...  show pattern N (0 to 63), one line per row\n"
    "  --patterns FILE.VOP...   show every pattern\n"
    "  --json FILE.VOP...       print each file's facts and problems as one line of JSON\n"
    "  --compare SONG.VOR SONG.VOP\n"
    "                           tell whether the VOP file holds the same song as the VOR file\n"
    "  -h, --help               show this text\n"
    "  --version                show the version\n"
    "\n"
    "Options may stand before or after the files, and -- ends them. Long options may\n"
    "be shortened where that is unambiguous (--comp, --patterns; --pattern is exact).\n"
    "With several files each view shown is headed '==> FILE <==' (a file with\n"
    "problems shows none); --json prints one line for each file, problems included.\n"
    "Problems go to standard error as 'vopdump: FILE: offset N: what'.\n"
    "Exit status: 0 if every file is well formed (with --compare: the same song),\n"
    "1 if a file has problems (the songs differ), 2 for trouble: a file that cannot\n"
    "be read, a usage error, memory running out or standard output failing.\n";

// One byte more than the format allows, so that an oversized file is seen;
// no VOR song's sample lies beyond that either.
constexpr std::size_t read_limit = vop_max_file_bytes + 1;

// The long-only options count up from 256, clear of the letter that serves as the id of help.
enum option_id : int { opt_pattern = 256, opt_patterns, opt_compare, opt_json, opt_version, opt_help = 'h' };

constexpr option_rule options[] = {
    {"pattern", 0, opt_pattern, diagnostics::vopdump::pattern_needs_a_number},
    {"patterns", 0, opt_patterns, nullptr},
    {"compare", 0, opt_compare, nullptr},
    {"json", 0, opt_json, nullptr},
    {"help", 'h', opt_help, nullptr},
    {"version", 0, opt_version, nullptr},
};

constexpr command_line_rules rules{options, option_order::anywhere, true, refused_naming::letter_or_name};

enum class mode { summary, pattern, all_patterns, compare, json };

// Names a mode for the message about two options that exclude each other. The summary is what runs
// when no mode is asked for, so it has no option to name.
const char* option_name(mode m) {
    switch (m) {
    case mode::pattern: return "--pattern";
    case mode::all_patterns: return "--patterns";
    case mode::compare: return "--compare";
    case mode::json: return "--json";
    case mode::summary: break;
    }
    return "";
}

// Takes one or two decimal digits and nothing else, so a sign, a blank or a number too long for
// unsigned can't get through. "07" gives 0, then 0 * 10 + 7 = 7, while "007" and "+7" give
// nullopt. The largest result is 99, and it goes on to inspect_vop as it is.
std::optional<unsigned> pattern_number(std::string_view text) {
    if (text.empty() || text.size() > 2) return std::nullopt;
    unsigned n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    return n;
}

// Passes every message on, keeping whether a progress text was refused (a
// standard output that cannot be written), and with several files puts the
// file's heading before its first text.
class file_report final : public message_sink {
public:
    file_report(message_sink& to, std::string heading) : to_(to), heading_(std::move(heading)) {}
    [[nodiscard]] bool deliver(const message& m) override {
        // Before a loss, warnings and errors go straight on without the heading, and a refusal of
        // one does not count as lost output. After a loss every message, errors included, is
        // answered with false and not passed on.
        if (m.kind != message_kind::progress || output_lost_) return output_lost_ ? false : to_.deliver(m);
        message headed = m;
        // Heading and first text travel as one message. Later texts find heading_ empty and go on
        // unchanged, and a file that prints no progress text gets no heading.
        headed.text = heading_ + m.text;
        heading_.clear();
        output_lost_ = !to_.deliver(headed);
        return !output_lost_;
    }
    bool output_lost() const { return output_lost_; }

private:
    message_sink& to_;
    std::string heading_;
    bool output_lost_ = false;
};

// The status of one inspection or comparison, given the library's result.
template <typename Result>
exit_status judged(Result result, const file_report& report) {
    // Lost output outranks the library's result: even a well-formed file ends in trouble when its
    // view could not be shown.
    return report.output_lost() ? exit_status::trouble : exit_status_of(result);
}

exit_status inspect(const std::string& path, vop_view view, unsigned pattern, file_report& out) {
    const auto file = read_whole_file(path, read_limit, out, readable_files::any);
    if (!file) return exit_status::trouble;
    return judged(inspect_vop(file->bytes(), path, view, pattern, out), out);
}

// The file's facts as one line of JSON; its problems are in it, not on
// standard error.
exit_status inspect_json(const std::string& path, file_report& out) {
    const auto file = read_whole_file(path, read_limit, out, readable_files::any);
    if (!file) return exit_status::trouble;
    const json_view view = vop_json_view(path, file->bytes());
    // The line is printed for a malformed file as well; only the status tells the two apart.
    if (!out.print(view.line)) return exit_status::trouble;
    return view.well_formed ? exit_status::success : exit_status::failure;
}

exit_status compare(const std::string& source_path, const std::string& output_path, file_report& out) {
    const auto output = read_whole_file(output_path, read_limit, out, readable_files::any);
    if (!output) return exit_status::trouble;
    // The VOP file is judged first; a source that can't be read is reported
    // only for a well-formed one.
    message_log source_problems;
    // The reader's messages go into a log instead of out, because whether they are shown depends
    // on the check of the VOP file below. They are dropped when the source can be read or when
    // that check does not succeed.
    const auto source = read_whole_file(source_path, read_limit, source_problems, readable_files::any);
    if (!source) {
        const exit_status checked =
            judged(inspect_vop(output->bytes(), output_path, vop_view::check_only, 0, out), out);
        if (checked != exit_status::success) return checked;
        // The answers are ignored because the status is trouble whether or not the messages get
        // through.
        for (const message& m : source_problems.messages) static_cast<void>(out.deliver(m));
        return exit_status::trouble;
    }
    return judged(compare_vor_vop(source->bytes(), source_path, output->bytes(), output_path, out), out);
}

// An empty what gives the same end without a complaint, as for a call with no arguments. The
// second member is set only here; the other returns leave it at its default.
vopdump_end usage_error(message_sink& out, std::string_view what) {
    if (!what.empty()) out.complain("", what);
    return {exit_status::trouble, true};
}

vopdump_end print(message_sink& out, const std::string& text) {
    return {out.print(text) ? exit_status::success : exit_status::trouble};
}

}  // namespace

vopdump_end run_vopdump(std::span<const std::string> args, message_sink& out) {
    // args[0] is the program's name, so a size of 1 means that nothing was given.
    if (args.size() <= 1) return usage_error(out, "");
    const parsed_command_line line = parse_command_line(args, rules);
    mode chosen = mode::summary;
    unsigned pattern = 0;
    // Options act in the order given, and the first help or version ends the run. "--json --help
    // --compare" therefore prints the help, while "--json --compare --help" is refused at
    // --compare.
    for (const given_option& given : line.options) {
        mode wanted = mode::summary;
        switch (given.id) {
        case opt_help: return print(out, std::string(system_texts::vopdump_usage) + "\n" + help_text);
        case opt_version: return print(out, version_text("vopdump"));
        case opt_pattern: {
            const auto n = pattern_number(given.value);
            if (!n) {
                return usage_error(out, diagnostics::vopdump::not_a_pattern_number(quoted_name(given.value)));
            }
            pattern = *n;
            wanted = mode::pattern;
            break;
        }
        case opt_patterns: wanted = mode::all_patterns; break;
        case opt_compare: wanted = mode::compare; break;
        case opt_json: wanted = mode::json; break;
        default: break;
        }
        // Asking twice for the same mode is allowed: "--pattern=3 --pattern=5" shows pattern 5.
        // "--pattern=3 --patterns" is a conflict, since the two are separate modes.
        if (chosen != mode::summary && chosen != wanted) {
            return usage_error(out, diagnostics::vopdump::cannot_go_together(option_name(chosen), option_name(wanted)));
        }
        chosen = wanted;
    }
    // Looked at only after the loop, so that a help or version option among the parsed ones is
    // still answered.
    if (!line.refused.empty()) return usage_error(out, line.refused);
    const std::vector<std::string>& files = line.operands;
    if (chosen == mode::compare) {
        if (files.size() != 2) return usage_error(out, diagnostics::vopdump::compare_takes_two);
    } else if (files.empty()) {
        return usage_error(out, diagnostics::vopdump::no_file_given);
    }

    exit_status worst = exit_status::success;
    // A comparison uses both operands in a single run, so it never gets a heading.
    const std::size_t runs = chosen == mode::compare ? 1 : files.size();
    for (std::size_t i = 0; i < runs; ++i) {
        std::string heading;
        // For files a and b the headings are "==> a <==" and "==> b <==", the second with an empty
        // line before it.
        if (runs > 1 && chosen != mode::json) heading = std::string(i == 0 ? "" : "\n") + "==> " + files[i] + " <==\n";
        file_report report(out, heading);
        // Stays trouble when std::bad_alloc cuts the run short, as no assignment has then taken
        // place.
        exit_status status = exit_status::trouble;
        try {
            switch (chosen) {
            case mode::summary: status = inspect(files[i], vop_view::summary, 0, report); break;
            case mode::pattern: status = inspect(files[i], vop_view::pattern, pattern, report); break;
            case mode::all_patterns: status = inspect(files[i], vop_view::all_patterns, 0, report); break;
            case mode::compare: status = compare(files[0], files[1], report); break;
            case mode::json: status = inspect_json(files[i], report); break;
            }
        } catch (const std::bad_alloc&) {
            // Goes to out and not to report, which passes nothing on once output is lost. The loop
            // then continues with the next file, the memory of this one having been released by
            // the unwinding.
            out.complain(files[i], diagnostics::out_of_memory);
        }
        // Relies on exit_status growing from success through failure to trouble: a failure
        // followed by a success stays a failure.
        worst = std::max(worst, status);
        // Without standard output there is nothing more to show.
        if (report.output_lost()) break;
    }
    return {worst};
}

}  // namespace vor2vop
