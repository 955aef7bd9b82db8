// vopdump's work over bytes: the check's findings as messages, then the view
// of a well-formed file, or the comparison with its VOR source.
#include <memory>
#include <new>
#include <optional>

#include "base/diagnostics.hpp"
#include "io/input.hpp"
#include "report/compare_report.hpp"
#include "report/compare_songs.hpp"
#include "report/pattern_view.hpp"
#include "report/summary.hpp"
#include "vop/header_view.hpp"
#include "vor/load_song.hpp"
#include "vor2vop/vopfile.hpp"

namespace vor2vop {

namespace {

// Differences listed by the comparison; the rest are counted.
constexpr std::size_t differences_shown = 10;

// A VOP file that passed the check, with the song it holds.
struct checked_file {
    // Kept beside the song because the views take the pattern count from here.
    vop_header header;
    std::unique_ptr<song> the_song;
};

// Gives a file only when the check finds no error and the parse succeeds; warnings are delivered
// but do not stop it. On nullopt the reason has already gone to out, so the callers return without
// adding a message.
std::optional<checked_file> read_checked(std::span<const std::uint8_t> file, std::string_view name, message_sink& out) {
    const std::vector<vop_problem> problems = check_vop(file);
    for (const vop_problem& p : problems) {
        const message_kind kind = p.warning ? message_kind::warning : message_kind::error;
        // A sink that refuses a finding does not end the loop: the verdict rests on the problems
        // themselves, not on their delivery.
        static_cast<void>(out.deliver({kind, std::string(name), p.offset, p.what}));
    }
    if (has_errors(problems)) return std::nullopt;

    vop_reading reading = read_vop(file);
    if (!reading) {
        out.complain(name, reading.problem);
        return std::nullopt;
    }
    // The header view is dereferenced without a test, which relies on the check and the parse
    // above having passed. Keep this after both.
    return checked_file{header_view::of(file)->fields(), std::move(reading.the_song)};
}

// With only set, shows that one pattern; without it, every pattern of the file.
inspection_result show_patterns(const checked_file& file, std::string_view name, std::optional<unsigned> only,
                                message_sink& out) {
    const std::size_t count = file.header.pattern_count;
    // Pattern numbers count from 0, so with a count of 5 the number 4 is shown and 5 is refused.
    if (only && *only >= count) {
        out.complain(name, diagnostics::vopdump::no_such_pattern(*only, count));
        return inspection_result::problems;
    }
    std::string text;
    // With only at 3 the loop runs for j = 3 alone; without it and with a count of 5 it runs from
    // 0 to 4.
    for (std::size_t j = only.value_or(0); j < (only ? *only + 1 : count); ++j) {
        if (!text.empty()) text += '\n';
        text += pattern_view(*file.the_song, j);
    }
    // The text is gathered whole and printed once, so a refusal by the sink turns the result into
    // problems for the view as a whole.
    return out.print(text) ? inspection_result::well_formed : inspection_result::problems;
}

}  // namespace

inspection_result inspect_vop(std::span<const std::uint8_t> file, std::string_view display_name, vop_view view,
                              unsigned pattern, message_sink& sink) {
    const auto checked = read_checked(file, display_name, sink);
    if (!checked) return inspection_result::problems;
    switch (view) {
    case vop_view::check_only: return inspection_result::well_formed;
    case vop_view::summary:
        return sink.print(summary(std::string(display_name), file.size(), checked->header, *checked->the_song))
                   ? inspection_result::well_formed
                   : inspection_result::problems;
    case vop_view::pattern: return show_patterns(*checked, display_name, pattern, sink);
    case vop_view::all_patterns: return show_patterns(*checked, display_name, std::nullopt, sink);
    }
    // Reached only by a view value that is none of the enumerators.
    return inspection_result::problems;
}

comparison_result compare_vor_vop(std::span<const std::uint8_t> source, std::string_view source_name,
                                  std::span<const std::uint8_t> output, std::string_view output_name,
                                  message_sink& sink) {
    // The VOP file is checked first, so when it has an error the source is not read and gives no
    // messages.
    const auto checked = read_checked(output, output_name, sink);
    if (!checked) return comparison_result::different;
    const auto loaded = std::make_unique<song>();
    const auto workspace = make_reader_workspace();
    // A missing workspace throws, while the reader's own lack of memory below is returned as
    // out_of_memory; a caller has to expect both.
    if (!workspace) throw std::bad_alloc();
    // Over bytes the reader fails for want of memory only, having said so.
    const load_outcome load = load_song(*loaded, *workspace, input::memory(source, std::string(source_name)), sink);
    if (load == load_outcome::failed) return comparison_result::out_of_memory;
    if (load != load_outcome::loaded) return comparison_result::different;
    const song_differences d = compare_songs(*loaded, *checked->the_song, differences_shown);
    // A refused report gives different even when the songs are equal, so same_song also means that
    // the report was delivered.
    if (!sink.print(comparison_report(std::string(source_name), std::string(output_name), d))) {
        return comparison_result::different;
    }
    // The verdict uses the total, not the listed differences, which stop at differences_shown.
    return d.total == 0 ? comparison_result::same_song : comparison_result::different;
}

}  // namespace vor2vop
