// The pattern codec on four grids, each beside a plain copy of the same
// 10240-byte grid: the ratios say how far each walk is from memory speed.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "codec/packed_pattern.hpp"
#include "ratio_reporter.hpp"

namespace {

using namespace vor2vop;

cell_grid empty_grid() {
    cell_grid grid;
    grid.fill(empty_cell);
    return grid;
}

// A melody, a bass, a drum and an effects channel, like a converted song:
// about a third of the cells of channels 0..3 say something.
cell_grid typical_grid() {
    cell_grid grid = empty_grid();
    for (std::size_t row = 0; row < grid_rows; ++row) {
        if (row % 2 == 0) grid[grid_index(0, row)] = {static_cast<std::uint8_t>(0x40 + row % 12), 1, 255, 0, 0};
        if (row % 8 == 0) grid[grid_index(1, row)] = {0x20, 2, 48, 0, 0};
        if (row % 4 == 0) grid[grid_index(2, row)] = {0x30, 3, static_cast<std::uint8_t>(row % 16 ? 32 : 64), 0, 0};
        if (row % 16 == 15) grid[grid_index(3, row)] = {255, 0, 255, 4, 0x0F};
    }
    // The loop gives channel 3 only rows 15, 31, 47 and 63, so this adds a fifth cell and replaces
    // none.
    grid[grid_index(3, 0)] = {255, 0, 255, 1, 6};
    return grid;
}

// Sets all five bytes of every cell in the first channels and leaves the rest empty: 4 channels
// fill 256 cells, 32 fill the whole grid of 2048. More than 32 would index past its end.
cell_grid full_grid(std::size_t channels) {
    cell_grid grid = empty_grid();
    for (std::size_t channel = 0; channel < channels; ++channel)
        for (std::size_t row = 0; row < grid_rows; ++row)
            grid[grid_index(channel, row)] = {static_cast<std::uint8_t>(row), 1, 64, 2,
                                              static_cast<std::uint8_t>(channel)};
    return grid;
}

struct named_grid {
    std::string name;
    cell_grid grid;
};

void copy_grid(benchmark::State& state, const cell_grid& grid) {
    // 2048 cells of 5 bytes, without padding. The figure is written out again in the
    // SetBytesProcessed calls, so a changed cell layout stops here at compile time instead of
    // skewing the rates.
    static_assert(sizeof(cell_grid) == 10240);
    std::array<std::uint8_t, sizeof(cell_grid)> copy{};
    for (auto _ : state) {
        std::memcpy(copy.data(), grid.data(), sizeof grid);
        // Nothing reads the copy, so this call and the next make the compiler treat its bytes as
        // used; otherwise it could drop the memcpy and time an empty loop.
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 10240);
}

void pack(benchmark::State& state, const cell_grid& grid) {
    // Made once, outside the timed loop, and large enough for any grid, so the loop measures no
    // allocation.
    std::vector<std::uint8_t> out(largest_packed_pattern);
    for (auto _ : state) {
        benchmark::DoNotOptimize(pack_pattern(grid, out));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 10240);
}

void size(benchmark::State& state, const cell_grid& grid) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(packed_size(grid));
        // The grid stays the same between iterations; the clobber makes the compiler assume it
        // might not, so it can't count once and reuse the result.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 10240);
}

void unpack(benchmark::State& state, const cell_grid& grid) {
    std::vector<std::uint8_t> packed(largest_packed_pattern);
    // Packing happens once, untimed; cutting the buffer to the returned length hands the unpacker
    // just the packed bytes.
    packed.resize(pack_pattern(grid, packed));
    cell_grid out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(unpack_pattern(packed, out));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 10240);
}

}  // namespace

int main(int argc, char** argv) {
    // Static storage: the grids outlive every registered benchmark.
    static const std::vector<named_grid> grids = {
        {"empty", empty_grid()},
        {"typical_4ch", typical_grid()},
        {"full_4ch", full_grid(4)},
        {"full_32ch", full_grid(32)},
    };
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const named_grid& g : grids) {
        const std::string copy_name = "copy_grid/" + g.name;
        benchmark::RegisterBenchmark(copy_name.c_str(), copy_grid, g.grid);
        using walk = void (*)(benchmark::State&, const cell_grid&);
        const std::pair<const char*, walk> walks[] = {
            {"pack_pattern/", pack}, {"packed_size/", size}, {"unpack_pattern/", unpack}};
        for (const auto& [op, fn] : walks) {
            const std::string name = op + g.name;
            benchmark::RegisterBenchmark(name.c_str(), fn, g.grid);
            // The measured name comes first and the baseline second, the order print_ratios
            // divides in: pack_pattern/empty over copy_grid/empty. Both must match the registered
            // names, or the lookup finds nothing and the pair is left out.
            pairs.emplace_back(name, copy_name);
        }
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    vor2vop::bench::ratio_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios(pairs);
    benchmark::Shutdown();
    return 0;
}
