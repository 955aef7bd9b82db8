// In-process conversion of the largest convertible song (load_song and
// save_song, as one run of the program does them) beside plain file copies
// that read and write the same number of bytes, and beside the conversion in
// memory; then the way back in memory and its two walks over the patterns,
// the strict check and the VOR content.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "io/file_output.hpp"
#include "largest_song.hpp"
#include "ratio_reporter.hpp"
#include "scratch_dir.hpp"
#include "vop/parse_vop.hpp"
#include "vop/save_song.hpp"
#include "vor/load_song.hpp"
#include "vor/vor_content.hpp"
#include "vor2vop/convert.hpp"
#include "vor2vop/song.hpp"
#include "vor2vop/vop2vor.hpp"
#include "vor2vop/vopfile.hpp"

namespace {

namespace fs = std::filesystem;
using namespace vor2vop;

// Standard output stays quiet; any warning or error fails the benchmark.
class quiet_sink final : public message_sink {
public:
    [[nodiscard]] bool deliver(const message& m) override {
        if (m.kind != message_kind::progress) problem = format_message("conversion_bench", m);
        return true;
    }
    std::string problem;
};

// The source in a scratch folder of its own, removed at the end.
struct workspace {
    testing::scratch_dir folder{"vor2vop-bench-"};
    std::vector<std::uint8_t> bytes = tools::build_vor(tools::largest_song());
    fs::path source = folder.path() / "LARGEST.VOR";
    std::uintmax_t source_bytes = bytes.size();
    std::uintmax_t output_bytes = tools::largest_song_output_bytes;

    workspace() {
        std::FILE* out = std::fopen(source.c_str(), "wb");
        if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
            std::fclose(out) != 0) {
            std::perror(source.c_str());
            std::exit(1);
        }
    }
};

workspace& files() {
    static workspace w;
    return w;
}

void convert(benchmark::State& state) {
    const std::string source = files().source.string();
    const std::string output = (files().folder.path() / "LARGEST.VOP").string();
    quiet_sink out;
    for (auto _ : state) {
        auto s = std::make_unique<song>();
        const auto workspace = make_reader_workspace();
        file_output target(output, existing_output::replace, out);
        if (load_song(*s, *workspace, input::file(source), out) != load_outcome::loaded ||
            !save_song(*s, target, out)) {
            state.SkipWithError(out.problem.c_str());
            break;
        }
    }
    std::error_code error;
    const auto written = fs::file_size(output, error);
    if (!error && written != files().output_bytes) state.SkipWithError("the output is not the expected size");
    state.counters["source_bytes"] = static_cast<double>(files().source_bytes);
    state.counters["output_bytes"] = static_cast<double>(written);
}

// The public call that converts in memory: the same work without the files.
void convert_in_memory(benchmark::State& state) {
    quiet_sink out;
    std::size_t written = 0;
    for (auto _ : state) {
        const bytes_conversion converted = convert_bytes(files().bytes, "LARGEST.VOR", out);
        if (!converted.result.converted()) {
            state.SkipWithError(out.problem.c_str());
            break;
        }
        written = converted.vop.size();
        benchmark::DoNotOptimize(converted.vop.data());
    }
    if (written != files().output_bytes) state.SkipWithError("the output is not the expected size");
}

// The largest song's VOP file, made once.
const std::vector<std::uint8_t>& largest_vop() {
    static const std::vector<std::uint8_t> vop = [] {
        quiet_sink out;
        return convert_bytes(files().bytes, "LARGEST.VOR", out).vop;
    }();
    return vop;
}

// vop2vor in memory: the check, the reading, the VOR content and its bytes.
void way_back_in_memory(benchmark::State& state) {
    quiet_sink out;
    for (auto _ : state) {
        const vor_bytes_conversion back = vop_to_vor_bytes(largest_vop(), "LARGEST.VOP", out);
        if (!back.result.converted()) {
            state.SkipWithError(out.problem.c_str());
            break;
        }
        benchmark::DoNotOptimize(back.vor.data());
    }
}

void check_largest_vop(benchmark::State& state) {
    for (auto _ : state) {
        const std::vector<vop_problem> problems = check_vop(largest_vop());
        if (has_errors(problems)) {
            state.SkipWithError("the check finds the largest song's VOP file damaged");
            break;
        }
    }
}

// The VOR content of the song read back, the patterns' cells taken from their records.
void compose_largest_vor(benchmark::State& state) {
    auto s = std::make_unique<song>();
    std::string problem;
    if (!parse_vop(largest_vop(), *s, problem, sample_copies::left_out)) {
        state.SkipWithError(problem.c_str());
        return;
    }
    for (auto _ : state) {
        const vor_content content = compose_vor_content(*s);
        if (!content.refusal.empty()) {
            state.SkipWithError(content.refusal.c_str());
            break;
        }
        benchmark::DoNotOptimize(content.front.data());
    }
}

// Reads the source in 64 KiB runs and writes them out, then writes more of
// the last run until as many bytes went out as the conversion writes.
bool copy_with_stdio(const std::string& from, const std::string& to, std::uintmax_t write_bytes) {
    static std::array<std::uint8_t, 65536> buffer;
    std::FILE* in = std::fopen(from.c_str(), "rb");
    std::FILE* out = std::fopen(to.c_str(), "wb");
    bool ok = in != nullptr && out != nullptr;
    std::uintmax_t written = 0;
    std::size_t got = 0;
    while (ok && (got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) {
        ok = std::fwrite(buffer.data(), 1, got, out) == got;
        written += got;
    }
    while (ok && written < write_bytes) {
        const std::size_t more =
            static_cast<std::size_t>(std::min<std::uintmax_t>(buffer.size(), write_bytes - written));
        ok = std::fwrite(buffer.data(), 1, more, out) == more;
        written += more;
    }
    if (in != nullptr) std::fclose(in);
    if (out != nullptr && std::fclose(out) != 0) ok = false;
    return ok;
}

void copy_stdio(benchmark::State& state) {
    const std::string source = files().source.string();
    const std::string copy = (files().folder.path() / "COPY.VOR").string();
    for (auto _ : state) {
        if (!copy_with_stdio(source, copy, files().output_bytes)) {
            state.SkipWithError("the copy failed");
            break;
        }
    }
}

// What cp does: the kernel copies the file.
void copy_file(benchmark::State& state) {
    const fs::path copy = files().folder.path() / "COPY.VOR";
    for (auto _ : state) {
        std::error_code error;
        fs::copy_file(files().source, copy, fs::copy_options::overwrite_existing, error);
        if (error) {
            state.SkipWithError(error.message().c_str());
            break;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("convert/largest", convert)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("convert_in_memory/largest", convert_in_memory)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("copy_stdio/largest", copy_stdio)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("copy_file/largest", copy_file)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("way_back_in_memory/largest", way_back_in_memory)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("check_vop/largest", check_largest_vop)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("compose_vor_content/largest", compose_largest_vor)->Unit(benchmark::kMicrosecond);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    vor2vop::bench::ratio_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios({{"convert/largest", "copy_stdio/largest"},
                           {"convert/largest", "copy_file/largest"},
                           {"convert_in_memory/largest", "convert/largest"},
                           {"way_back_in_memory/largest", "convert_in_memory/largest"}});
    benchmark::Shutdown();
    return 0;
}
