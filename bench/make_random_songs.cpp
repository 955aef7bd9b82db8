// Writes COUNT random VOR files into FOLDER, the same ones for the same SEED:
//   make_random_songs FOLDER COUNT SEED
// For comparing two builds' conversions (bench/compare-builds): random cells,
// instruments, orders and sample lengths, samples placed anywhere (shared,
// overlapping, past the end), some files cut short, a few with damaged
// type or version bytes.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "vor_builder.hpp"

namespace {

using namespace vor2vop::tools;

// Every draw advances the one engine, so the files depend on the order of the draws as well as the
// seed: a draw added, dropped or moved changes what comes after it.
class dice {
public:
    explicit dice(unsigned seed) : engine_(seed) {}
    unsigned below(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(engine_); }
    bool one_in(unsigned n) { return below(n) == 0; }
    std::uint8_t byte() { return static_cast<std::uint8_t>(below(256)); }

private:
    std::mt19937 engine_;
};

vor_pattern random_pattern(dice& d) {
    vor_pattern pattern = empty_source_pattern();
    const unsigned density = d.below(5);  // 0: empty ... 4: every cell random
    for (std::size_t row = 0; row < 64; ++row) {
        for (std::size_t channel = 0; channel < 4; ++channel) {
            // Drawn anew for each cell: density 1 keeps about a quarter of them, 0 skips all
            // because no roll is below 0, and 4 skips none.
            if (d.below(4) >= density) continue;
            if (d.one_in(3)) {
                set_source_cell(pattern, row, channel, {d.byte(), d.byte(), d.byte(), d.byte()});
            } else {
                const std::uint8_t volume = d.one_in(2) ? source_no_volume : static_cast<std::uint8_t>(d.below(128));
                set_source_cell(
                    pattern, row, channel,
                    source_cell(static_cast<std::uint8_t>(d.below(256)), static_cast<std::uint8_t>(d.below(32)), volume,
                                static_cast<std::uint8_t>(d.below(16)), d.byte()));
            }
        }
    }
    return pattern;
}

// Rolls 4 and 5 both fall to the default, so a third of the lengths are ordinary ones of 1 to
// 40000. The others aim at edges: empty, at most 32, multiples of 16 up to 1024, and the largest
// 16-bit value.
std::uint16_t sample_length(dice& d) {
    switch (d.below(6)) {
    case 0: return 0;
    case 1: return static_cast<std::uint16_t>(1 + d.below(32));
    case 2: return static_cast<std::uint16_t>(16 * (1 + d.below(64)));
    case 3: return 65535;
    default: return static_cast<std::uint16_t>(1 + d.below(40000));
    }
}

std::vector<std::uint8_t> random_song(dice& d) {
    vor_source source;
    for (auto& b : source.song_name) b = d.one_in(4) ? 0 : d.byte();
    for (auto& b : source.tracker_name) b = d.one_in(4) ? 0 : d.byte();
    source.tempo = d.byte();
    const unsigned patterns = d.one_in(10) ? d.below(80) : d.below(24);
    for (unsigned p = 0; p < patterns; ++p) source.patterns.push_back(random_pattern(d));
    if (d.one_in(12)) source.pattern_count_override = static_cast<int>(d.below(256));
    // Entries other than 99 run from 0 to patterns + 2, so up to three numbers lie past the last
    // pattern; the 3 also keeps the range from being empty when there are no patterns.
    for (auto& order : source.orders) order = d.one_in(3) ? 99 : static_cast<std::uint8_t>(d.below(patterns + 3));
    for (vor_instrument& in : source.instruments) {
        for (auto& b : in.name) b = d.one_in(3) ? 0 : d.byte();
        in.disk = d.byte();
        in.loop_start = static_cast<std::uint16_t>(d.below(65536));
        in.loop_end = d.one_in(2) ? 0xFFFF : static_cast<std::uint16_t>(d.below(65536));
        in.volume = d.byte();
        in.speed = static_cast<std::uint16_t>(d.below(65536));
        const std::uint16_t length = sample_length(d);
        if (d.one_in(5)) {
            // Named by position only: anywhere in the file or beyond it.
            in.length = length;
            in.data_para = static_cast<std::uint16_t>(d.below(65536));
        } else {
            in.sample.resize(length);
            for (auto& b : in.sample) b = d.byte();
        }
    }
    std::vector<std::uint8_t> bytes = build_vor(source);
    // Now and then one instrument points into another's block.
    if (d.one_in(4)) {
        // The 31 records of 32 bytes start at 48 to 1008, and both picks may hit the same one. The
        // second copied byte is raised by 0 or 1, wrapping from 255 to 0.
        const std::size_t from = 48 + 32 * d.below(31), to = 48 + 32 * d.below(31);
        bytes[to + 14] = bytes[from + 14];
        bytes[to + 15] = static_cast<std::uint8_t>(bytes[from + 15] + d.below(2));
    }
    if (d.one_in(25)) bytes[29] = d.byte();
    if (d.one_in(25)) bytes[30] = d.byte();
    // Cutting comes last because the edits above index fixed positions, up to byte 1023, that a
    // shortened file might lack. The new length runs from 0 to the full size, so the file can end
    // up empty or whole.
    if (d.one_in(6)) bytes.resize(d.below(static_cast<unsigned>(bytes.size()) + 1));
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: make_random_songs FOLDER COUNT SEED\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    const long count = std::strtol(argv[2], nullptr, 10);
    // One generator serves the whole run, so each song depends on those before it: with the same
    // seed, a COUNT of 20 begins with the ten files that a COUNT of 10 writes.
    dice d(static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)));
    for (long i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/RAND%04ld.VOR", i);
        if (!write_bytes((folder + name).c_str(), random_song(d))) {
            std::perror((folder + name).c_str());
            return 1;
        }
    }
    return 0;
}
