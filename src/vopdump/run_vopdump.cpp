/*
 * Chooses what vopdump does from its first argument and returns the exit status. run_vopdump
 * checks the operand count of the chosen option, then hands over to inspect or compare, which read
 * the files and pass the bytes to inspect_vop or compare_vor_vop. Usage mistakes go through
 * refuse, so they end with the same failed status as a bad file.
 */
#include "vopdump/run_vopdump.hpp"

#include <optional>
#include <vector>

#include "format/vop_format.hpp"
#include "vopdump/read_input.hpp"
#include "vopfile/vopdump_status.hpp"
#include "vor2vop/version.hpp"
#include "vor2vop/vopfile.hpp"

namespace vor2vop {

namespace {

constexpr const char* help_text =
    "Checks a VOP file strictly against its layout and shows the song it holds.\n"
    "\n"
    "  FILE.VOP                 print a summary: names, tempo, counts, order list, instruments\n"
    "  --pattern N FILE.VOP     show pattern N, one line per row\n"
    "  --patterns FILE.VOP      show every pattern\n"
    "  --compare SONG.VOR SONG.VOP\n"
    "                           tell whether the VOP file holds the same song as the VOR file\n"
    "  -h, --help               show this text\n"
    "  --version                show the version\n"
    "\n"
    "Problems go to standard error as 'vopdump: FILE: offset N: what', and the exit\n"
    "status is 1; a well-formed file (or the same song) gives exit status 0.\n";

// One byte more than the format allows, so that an oversized file is seen;
// no VOR song's sample lies beyond that either.
constexpr std::size_t read_limit = vop_max_file_bytes + 1;

// Accepts one or two decimal digits, so the result is 0 to 99 and can't overflow: "42" gives 4,
// then 4 * 10 + 2, and "07" gives 7. A sign, a space or an empty text gives nullopt.
std::optional<std::size_t> pattern_number(const std::string& text) {
    if (text.empty() || text.size() > 2) return std::nullopt;
    std::size_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    return n;
}

// pattern matters for vop_view::pattern; callers with another view pass 0.
int inspect(const std::string& path, vop_view view, unsigned pattern, message_sink& out) {
    const auto bytes = read_input(path, read_limit, out);
    if (!bytes) return vopdump_failed;
    return inspect_vop(*bytes, path, view, pattern, out);
}

// Both files are read before either is judged, and the VOP file comes first: when it can't be
// read, the source isn't opened.
int compare(const std::string& source_path, const std::string& output_path, message_sink& out) {
    const auto output = read_input(output_path, read_limit, out);
    if (!output) return vopdump_failed;
    // The VOP file is judged first; a source that can't be read is reported
    // only for a well-formed one.
    message_log source_problems;
    // Messages about the source go to a log instead of out, so that they can be held back until
    // the VOP file has been judged.
    const auto source = read_input(source_path, read_limit, source_problems);
    if (!source) {
        // If the VOP file has errors, its own report stands alone and the logged source messages
        // are dropped.
        if (inspect_vop(*output, output_path, vop_view::check_only, 0, out) != vopdump_ok) return vopdump_failed;
        // The result of deliver is ignored because the run fails either way.
        for (const message& m : source_problems.messages) static_cast<void>(out.deliver(m));
        return vopdump_failed;
    }
    return compare_vor_vop(*source, source_path, *output, output_path, out);
}

int refuse(const std::string& what, message_sink& out) {
    out.complain("", what + "; see vopdump --help");
    return vopdump_failed;
}

}  // namespace

int run_vopdump(std::span<const std::string> args, message_sink& out) {
    // This also covers an empty args, so rest[0] exists below.
    if (args.size() <= 1) return out.print(vopdump_usage_text) ? vopdump_ok : vopdump_failed;
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    const std::string& first = rest[0];
    // rest still holds the option itself, hence n + 1.
    auto expect_operands = [&](std::size_t n) { return rest.size() == n + 1; };

    if (first == "--help" || first == "-h") {
        if (!expect_operands(0)) return refuse(first + " takes no operand", out);
        return out.print(std::string(vopdump_usage_text) + "\n" + help_text) ? vopdump_ok : vopdump_failed;
    }
    if (first == "--version") {
        if (!expect_operands(0)) return refuse("--version takes no operand", out);
        return out.print(std::string("vopdump ") + version + "\n") ? vopdump_ok : vopdump_failed;
    }
    if (first == "--pattern") {
        if (!expect_operands(2)) return refuse("--pattern takes a pattern number and a file", out);
        const auto n = pattern_number(rest[1]);
        if (!n) return refuse("--pattern takes a pattern number 0 to 63, not \"" + rest[1] + "\"", out);
        return inspect(rest[2], vop_view::pattern, static_cast<unsigned>(*n), out);
    }
    if (first == "--patterns") {
        if (!expect_operands(1)) return refuse("--patterns takes one file", out);
        return inspect(rest[1], vop_view::all_patterns, 0, out);
    }
    if (first == "--compare") {
        if (!expect_operands(2)) return refuse("--compare takes a VOR file and a VOP file", out);
        return compare(rest[1], rest[2], out);
    }
    // A lone "-" isn't taken for an option; it goes on as a file name.
    if (first.size() > 1 && first[0] == '-') return refuse("unknown option " + first, out);
    // Options are recognised as the first argument alone, so "SONG.VOP --patterns" ends here as
    // two files.
    if (rest.size() != 1) return refuse("one file at a time", out);
    return inspect(first, vop_view::summary, 0, out);
}

}  // namespace vor2vop
