// The whole conversion on arbitrary source bytes, through the same entry as
// the command line. Each input is either refused cleanly (exit 1, the loading
// message and a diagnostic, no file left) or converted into a file that reads
// back as a well-formed VOP file holding exactly what the source says.
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "driver/conversion.hpp"
#include "format/vop_format.hpp"
#include "fuzz_support.hpp"
#include "recording_console.hpp"
#include "song/instrument_record.hpp"
#include "vor2vop/song.hpp"
#include "vopfile/check_vop.hpp"
#include "vopfile/parse_vop.hpp"
#include "vor_expectation.hpp"

namespace {

namespace fs = std::filesystem;
using namespace vor2vop::fuzzing;

// One folder for the whole process, removed at its end.
struct workspace {
    fs::path dir;
    workspace() {
        std::string name = (fs::temp_directory_path() / "vor2vop-fuzz-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) check_failed(__FILE__, __LINE__, "mkdtemp", name);
        dir = name;
    }
    ~workspace() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

std::vector<std::uint8_t> read_all(const fs::path& path) {
    std::vector<std::uint8_t> bytes(fs::file_size(path));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(in.gcount() == static_cast<std::streamsize>(bytes.size()), "cannot read the output back");
    return bytes;
}

bool same_bytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// The output as vopdump's check sees it: no error and not even a warning,
// since every value a VOR song gives is one the check knows.
void check_well_formed(std::span<const std::uint8_t> file) {
    const std::vector<vor2vop::vop_problem> problems = vor2vop::check_vop(file);
    std::string listed;
    for (const vor2vop::vop_problem& p : problems) {
        listed += "\n  byte " + std::to_string(p.offset) + (p.warning ? ", warning: " : ": ") + p.what;
    }
    FUZZ_CHECK(problems.empty(), std::to_string(problems.size()) + " problems in the output:" + listed);
}

// The song parse_vop reads from the output against the model. check_vop has
// placed every block where the layout puts it and held the record bytes that
// carry no field to zero; parse_vop reads each sample at its record's
// data_para, so comparing the records (data_para included, worked out by the
// model) and the samples shows the bytes lie where the records point.
void check_contents(const expected_song& e, std::span<const std::uint8_t> file, const vor2vop::song& s) {
    using namespace vor2vop;
    const vop_header h = decode_header(file.first<vop_header_bytes>());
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const workspace work;
    const std::span<const std::uint8_t> source(data, size);
    const fs::path source_path = work.dir / "SONG.VOR";
    const fs::path output_path = work.dir / "SONG.VOP";
    {
        std::ofstream out(source_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        FUZZ_CHECK(out.good(), "cannot write the source file");
    }

    const std::vector<std::string> args = {"vor2vop", source_path.string()};
    vor2vop::testing::recording_console console;
    const int status = vor2vop::run_conversion(args, console);
    const expected_song e = expect_conversion(source);

    const std::string loading = "Loading " + source_path.string() + "... ";
    const std::string saving = "Saving " + output_path.string() + "... ";
    const std::vector<std::string> source_only = {"SONG.VOR"};
    switch (e.result) {
        case outcome::not_vor:
        case outcome::truncated_header:
        case outcome::too_many_patterns:
            FUZZ_CHECK(status == 1, "a refused load gives exit 1");
            FUZZ_CHECK(console.out == loading, "output: " + console.out);
            FUZZ_CHECK(!console.err.empty() && console.err.find("warning") == std::string::npos,
                       "diagnostics: " + console.err);
            FUZZ_CHECK(work.listing() == source_only, "files left behind");
            break;
        case outcome::does_not_fit:
            FUZZ_CHECK(status == 1, "a song too large gives exit 1");
            FUZZ_CHECK(console.out == loading + saving, "output: " + console.out);
            FUZZ_CHECK(console.err.find("does not fit") != std::string::npos, "diagnostics: " + console.err);
            FUZZ_CHECK(work.listing() == source_only, "files left behind");
            break;
        case outcome::converted: {
            FUZZ_CHECK(status == 0, "exit " + std::to_string(status) + ": " + console.err);
            FUZZ_CHECK(console.out == loading + saving + "Done!\n", "output: " + console.out);
            // Warnings exactly when the source is cut short.
            FUZZ_CHECK(console.err.empty() != e.source_cut_short, "diagnostics: " + console.err);
            FUZZ_CHECK(work.listing() == (std::vector<std::string>{"SONG.VOP", "SONG.VOR"}), "files left behind");
            const std::vector<std::uint8_t> file = read_all(output_path);
            check_well_formed(file);
            auto parsed = std::make_unique<vor2vop::song>();
            std::string problem;
            FUZZ_CHECK(vor2vop::parse_vop(file, *parsed, problem) == vor2vop::parse_ok, problem);
            check_contents(e, file, *parsed);
            fs::remove(output_path);
            break;
        }
    }
    return 0;
}
