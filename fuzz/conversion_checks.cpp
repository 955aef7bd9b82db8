#include "conversion_checks.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "fuzz_support.hpp"
#include "vop/header_view.hpp"
#include "vop/instrument_records.hpp"
#include "vop/parse_vop.hpp"
#include "vor2vop/song.hpp"
#include "vor2vop/vopfile.hpp"

namespace vor2vop::fuzzing {

namespace {

bool same_bytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// The output as vopdump's check sees it: no error and not even a warning,
// since every value a VOR song gives is one the check knows.
void check_well_formed(std::span<const std::uint8_t> file) {
    const std::vector<vop_problem> problems = check_vop(file);
    std::string listed;
    for (const vop_problem& p : problems) {
        listed += "\n  byte " + std::to_string(p.offset) + (p.warning ? ", warning: " : ": ") + p.what;
    }
    FUZZ_CHECK(problems.empty(), std::to_string(problems.size()) + " problems in the output:" + listed);
}

// The song parse_vop reads from the output against the model. check_vop has
// placed every block where the layout puts it and held the record bytes that
// carry no field to zero; parse_vop reads each sample at its record's
// data_para, so comparing the records (data_para included, worked out by the
// model) and the samples shows the bytes lie where the records point.
void check_contents(const expected_song& e, std::span<const std::uint8_t> file, const song& s) {
    const vop_header h = header_view::of(file)->fields();
    FUZZ_CHECK(std::equal(s.header.song_name.begin(), s.header.song_name.end(), e.names.begin()) &&
                   std::equal(s.header.tracker_name.begin(), s.header.tracker_name.end(),
                              e.names.begin() + s.header.song_name.size()),
               "song and tracker names");
    FUZZ_CHECK(s.tempo == e.tempo, "tempo " + std::to_string(s.tempo));
    FUZZ_CHECK(h.pattern_count == e.pattern_count, "pattern count " + std::to_string(h.pattern_count));
    FUZZ_CHECK(h.instrument_count == e.instrument_count, "instrument count " + std::to_string(h.instrument_count));
    FUZZ_CHECK(h.order_count == e.order_count, "order count " + std::to_string(h.order_count));
    for (std::size_t i = 0; i < e.order_count; ++i) {
        FUZZ_CHECK(s.orders[i].pattern == e.orders[i], "order entry " + std::to_string(i));
    }
    for (std::size_t j = 0; j < pattern_capacity; ++j) {
        const std::span<const std::uint8_t> expected =
            j < e.patterns.size() ? std::span<const std::uint8_t>(e.patterns[j]) : std::span<const std::uint8_t>{};
        FUZZ_CHECK(same_bytes(s.packed_pattern(j), expected), "pattern " + std::to_string(j));
    }
    if (e.patterns.empty()) {
        FUZZ_CHECK(!s.pattern_data[0] && h.first_pattern_size == 0, "pattern block 0 of a song without patterns");
    }
    for (std::size_t i = 0; i < e.instrument_count; ++i) {
        FUZZ_CHECK(encode_record(s.instruments[i]) == e.records[i], "record " + std::to_string(i + 1));
        FUZZ_CHECK(same_bytes(s.sample(i), e.samples[i]), "sample " + std::to_string(i + 1));
    }
}

}  // namespace

void check_messages(const expected_song& e, const std::string& source_name, const std::string& output_name,
                    const std::string& out, const std::string& err) {
    const std::string loading = "Loading " + source_name + "... ";
    const std::string saving = "Saving " + output_name + "... ";
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < err.size();) {
        const std::size_t end = err.find('\n', at);
        FUZZ_CHECK(end != std::string::npos, "a diagnostic without its line end: " + err);
        lines.push_back(err.substr(at, end - at));
        at = end + 1;
    }
    // The reader's warnings, all before the error that ends a run, if any.
    const auto expect_warnings = [&](std::size_t count) {
        FUZZ_CHECK((count > 0) == e.source_cut_short, "diagnostics: " + err);
        for (std::size_t i = 0; i < count; ++i) {
            FUZZ_CHECK(lines[i].starts_with("vor2vop: " + source_name + ": warning: "), "diagnostics: " + err);
        }
    };
    switch (e.result) {
    case outcome::not_vor:
    case outcome::truncated_header:
    case outcome::too_many_patterns:
        // Refused in the fixed part, before any pattern could be found short.
        FUZZ_CHECK(out == loading, "output: " + out);
        FUZZ_CHECK(lines.size() == 1 && lines[0].starts_with("vor2vop: " + source_name + ": ") &&
                       lines[0].find("warning") == std::string::npos,
                   "diagnostics: " + err);
        break;
    case outcome::does_not_fit:
        FUZZ_CHECK(out == loading + saving, "output: " + out);
        FUZZ_CHECK(!lines.empty() &&
                       lines.back().starts_with("vor2vop: " + output_name + ": cannot write: the song does not fit"),
                   "diagnostics: " + err);
        expect_warnings(lines.size() - 1);
        break;
    case outcome::converted:
        FUZZ_CHECK(out == loading + saving + "Done!\n", "output: " + out);
        expect_warnings(lines.size());
        break;
    }
}

void check_output(const expected_song& e, std::span<const std::uint8_t> file) {
    check_well_formed(file);
    auto parsed = std::make_unique<song>();
    std::string problem;
    FUZZ_CHECK(parse_vop(file, *parsed, problem), problem);
    check_contents(e, file, *parsed);
}

}  // namespace vor2vop::fuzzing
