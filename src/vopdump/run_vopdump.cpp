#include "vopdump/run_vopdump.hpp"

#include <memory>
#include <optional>
#include <vector>

#include "format/vop_format.hpp"
#include "reader/load_song.hpp"
#include "vopdump/compare_report.hpp"
#include "vopdump/pattern_view.hpp"
#include "vopdump/read_input.hpp"
#include "vopdump/summary.hpp"
#include "vopfile/check_vop.hpp"
#include "vopfile/compare_songs.hpp"
#include "vopfile/parse_vop.hpp"

namespace vor2vop {

namespace {

constexpr int exit_ok = 0;
constexpr int exit_failure = 1;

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

// A VOP file that passed the check, with the song it holds.
struct checked_file {
    std::size_t bytes = 0;
    vop_header header;
    std::unique_ptr<song> the_song;
};

std::optional<checked_file> read_checked(const std::string& path, console& out) {
    // One byte more than the format allows, so that an oversized file is seen.
    const auto bytes = read_input(path, vop_max_file_bytes + 1, out);
    if (!bytes) return std::nullopt;
    const std::vector<vop_problem> problems = check_vop(*bytes);
    for (const vop_problem& p : problems) {
        out.complain(path, "offset " + std::to_string(p.offset) + ": " + (p.warning ? "warning: " : "") + p.what);
    }
    if (has_errors(problems)) return std::nullopt;

    checked_file checked;
    checked.bytes = bytes->size();
    checked.header = decode_header(std::span(*bytes).first<vop_header_bytes>());
    checked.the_song = std::make_unique<song>();
    std::string problem;
    if (parse_vop(*bytes, *checked.the_song, problem) != parse_ok) {
        out.complain(path, problem);
        return std::nullopt;
    }
    return checked;
}

std::optional<std::size_t> pattern_number(const std::string& text) {
    if (text.empty() || text.size() > 2) return std::nullopt;
    std::size_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    return n;
}

int show_summary(const std::string& path, console& out) {
    const auto file = read_checked(path, out);
    if (!file) return exit_failure;
    out.print(summary(path, file->bytes, file->header, *file->the_song));
    return exit_ok;
}

int show_patterns(const std::string& path, std::optional<std::size_t> only, console& out) {
    const auto file = read_checked(path, out);
    if (!file) return exit_failure;
    const std::size_t count = file->header.pattern_count;
    if (only && *only >= count) {
        out.complain(path, "there is no pattern " + std::to_string(*only) + "; the file holds patterns 0 to " +
                               std::to_string(count - 1));
        return exit_failure;
    }
    std::string text;
    for (std::size_t j = only.value_or(0); j < (only ? *only + 1 : count); ++j) {
        if (!text.empty()) text += '\n';
        text += pattern_view(*file->the_song, j);
    }
    out.print(text);
    return exit_ok;
}

int compare(const std::string& source_path, const std::string& output_path, console& out) {
    const auto output = read_checked(output_path, out);
    if (!output) return exit_failure;
    auto source = std::make_unique<song>();
    source->scratch = alloc_paragraphs(scratch_bytes);
    if (!source->scratch) {
        out.complain(source_path, "out of memory for the packing buffer");
        return exit_failure;
    }
    if (load_song(*source, source_path, out) != load_ok) return exit_failure;
    const song_differences d = compare_songs(*source, *output->the_song, compare_lines_shown);
    out.print(comparison_report(source_path, output_path, d));
    return d.total == 0 ? exit_ok : exit_failure;
}

int refuse(const std::string& what, console& out) {
    out.complain("", what + "; see vopdump --help");
    return exit_failure;
}

}  // namespace

int run_vopdump(std::span<const std::string> args, console& out) {
    if (args.size() <= 1) {
        out.print(vopdump_usage_text);
        return exit_ok;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    const std::string& first = rest[0];
    auto expect_operands = [&](std::size_t n) { return rest.size() == n + 1; };

    if (first == "--help" || first == "-h") {
        if (!expect_operands(0)) return refuse(first + " takes no operand", out);
        out.print(std::string(vopdump_usage_text) + "\n" + help_text);
        return exit_ok;
    }
    if (first == "--version") {
        if (!expect_operands(0)) return refuse("--version takes no operand", out);
        out.print("vopdump " VOPDUMP_VERSION "\n");
        return exit_ok;
    }
    if (first == "--pattern") {
        if (!expect_operands(2)) return refuse("--pattern takes a pattern number and a file", out);
        const auto n = pattern_number(rest[1]);
        if (!n) return refuse("--pattern takes a pattern number 0 to 63, not \"" + rest[1] + "\"", out);
        return show_patterns(rest[2], n, out);
    }
    if (first == "--patterns") {
        if (!expect_operands(1)) return refuse("--patterns takes one file", out);
        return show_patterns(rest[1], std::nullopt, out);
    }
    if (first == "--compare") {
        if (!expect_operands(2)) return refuse("--compare takes a VOR file and a VOP file", out);
        return compare(rest[1], rest[2], out);
    }
    if (first.size() > 1 && first[0] == '-') return refuse("unknown option " + first, out);
    if (rest.size() != 1) return refuse("one file at a time", out);
    return show_summary(first, out);
}

}  // namespace vor2vop
