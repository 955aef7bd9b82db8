// The whole conversion on arbitrary source bytes, through the same entry as
// the command line. Each input is either refused cleanly (exit 1, the loading
// message and a diagnostic, no file left) or converted into a file that reads
// back as a well-formed VOP file holding exactly what the source says.
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driver/conversion.hpp"
#include "fuzz_support.hpp"
#include "vop_check.hpp"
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

void check_contents(const expected_song& e, std::span<const std::uint8_t> file, const vop_view& v) {
    FUZZ_CHECK(std::equal(e.names.begin(), e.names.end(), file.begin()), "song and tracker names");
    FUZZ_CHECK(file[43] == e.tempo, "tempo");
    FUZZ_CHECK(v.pattern_count == e.pattern_count, "pattern count " + std::to_string(v.pattern_count));
    FUZZ_CHECK(v.instrument_count == e.instrument_count, "instrument count " + std::to_string(v.instrument_count));
    FUZZ_CHECK(v.order_count == e.order_count, "order count " + std::to_string(v.order_count));
    for (std::size_t i = 0; i < e.order_count; ++i) {
        FUZZ_CHECK(file[v.order_block + 32 + 5 * i] == e.orders[i], "order entry " + std::to_string(i));
    }
    for (std::size_t p = 0; p < e.patterns.size(); ++p) {
        const vop_block block = v.patterns[p];
        FUZZ_CHECK(same_bytes(file.subspan(block.offset, block.length), e.patterns[p]),
                   "pattern " + std::to_string(p));
    }
    if (e.patterns.empty()) FUZZ_CHECK(v.patterns[0].length == 0, "pattern block 0 of a song without patterns");
    for (std::size_t i = 0; i < e.instrument_count; ++i) {
        std::array<std::uint8_t, 80> record = e.records[i];
        if (record[0] == 1) {
            record[14] = static_cast<std::uint8_t>(v.samples[i].offset / 16);
            record[15] = static_cast<std::uint8_t>(v.samples[i].offset / 16 >> 8);
        }
        FUZZ_CHECK(same_bytes(file.subspan(v.records + 80 * i, 80), record), "record " + std::to_string(i));
        FUZZ_CHECK(same_bytes(file.subspan(v.samples[i].offset, v.samples[i].length), e.samples[i]),
                   "sample " + std::to_string(i + 1));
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
    keeping_console console;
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
            vop_view view;
            const std::string problem = check_vop(file, view);
            FUZZ_CHECK(problem.empty(), problem);
            check_contents(e, file, view);
            fs::remove(output_path);
            break;
        }
    }
    return 0;
}
