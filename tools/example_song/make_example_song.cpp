// Writes the bundled example song: four patterns of a short melody with bass
// and drums over three synthesised instruments.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "vor_builder.hpp"

namespace {

using namespace vor2vop::tools;

// A note byte: octave in the high four bits, semitone (0 = C) in the low four.
std::uint8_t note(int octave, int semitone) { return static_cast<std::uint8_t>(octave * 16 + semitone); }

// Calls `wave` once per sample in rising order, which the drum's noise depends on because it keeps
// state between calls. Values are clamped first so that they fit a signed byte: 0.8 becomes 102,
// and -0.8 becomes -102, stored as 154.
std::vector<std::uint8_t> synthesise(std::size_t length, auto wave) {
    std::vector<std::uint8_t> sample(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double value = std::clamp(wave(i), -1.0, 1.0);
        sample[i] = static_cast<std::uint8_t>(static_cast<std::int8_t>(std::lround(value * 127.0)));
    }
    return sample;
}

vor_instrument instrument(std::string_view name, std::vector<std::uint8_t> sample, bool loops, std::uint8_t volume) {
    vor_instrument in;
    in.name = name_field<13>(name);
    in.sample = std::move(sample);
    in.volume = volume;
    if (loops) {
        in.loop_start = 0;
        // The length is read from the member because the parameter has already been moved from.
        // The loop covers the whole sample, whose length must fit in 16 bits.
        in.loop_end = static_cast<std::uint16_t>(in.sample.size());
    }
    return in;
}

// Semitones of the tune, one per row pair; -1 rests.
constexpr int tune_a[32] = {0, 4, 7, 12, 11, 7, 4, 2,  0,  -1, 4, 5,  7, -1, 9, 7,
                            5, 4, 2, 4,  5,  7, 9, 11, 12, -1, 7, -1, 4, 2,  0, -1};
constexpr int tune_b[32] = {9, 12, 16, 12, 9, 7, 5,  4, 5, 9, 12, 9,  5, 4, 2, 0,
                            2, 5,  9,  5,  2, 0, 11, 7, 0, 4, 7,  12, 7, 4, 0, -1};
constexpr int bass_line[4] = {0, 9, 5, 7};

vor_pattern make_pattern(const int (&tune)[32], int variation) {
    vor_pattern pattern = empty_source_pattern();
    for (std::size_t step = 0; step < 32; ++step) {
        const std::size_t row = step * 2;
        // The rest is tested before the transposition, because -1 + 5 would otherwise sound as
        // note 4. A tune value of 12 raised by 5 gives 17, which is octave 5, semitone 5.
        if (tune[step] >= 0) {
            const int pitch = tune[step] + variation;
            set_source_cell(pattern, row, 0, source_cell(note(4 + pitch / 12, pitch % 12), 1, source_no_volume, 0, 0));
        }
        if (step % 4 == 0) {
            // Each root lasts eight steps and is struck twice, so the four roots fill the
            // pattern's 64 rows. The variation is not added here: transposed patterns keep the
            // same bass.
            const int root = bass_line[(step / 8) % 4];
            set_source_cell(pattern, row, 1, source_cell(note(2, root), 2, 48, 0, 0));
        }
        if (step % 2 == 0) {
            const bool accent = step % 8 == 0;
            set_source_cell(pattern, row, 2, source_cell(note(3, 0), 3, accent ? 64 : 32, 0, 0));
        }
    }
    // Speed command on the first row, a volume slide on the last.
    set_source_cell(pattern, 0, 3, source_cell(source_no_note, 0, source_no_volume, 1, 6));
    set_source_cell(pattern, 63, 3, source_cell(source_no_note, 0, source_no_volume, 4, 0x0F));
    return pattern;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_example_song OUTPUT.VOR\n");
        return 1;
    }
    vor_source source;
    source.song_name = name_field<20>("Paragraph Waltz");
    source.tracker_name = name_field<8>("EXAMPLE");
    source.tempo = 125;

    constexpr double two_pi = 2 * std::numbers::pi;
    source.instruments[0] =
        instrument("lead.smp",
                   synthesise(2048,
                              [&](std::size_t i) {
                                  // One cycle is 64 samples, so 2,048 hold 32 whole cycles and the
                                  // end of the loop runs smoothly into its start.
                                  const double t = two_pi * static_cast<double>(i) / 64.0;
                                  return 0.7 * std::sin(t) + 0.25 * std::sin(2 * t) + 0.1 * std::sin(3 * t);
                              }),
                   true, 56);
    source.instruments[1] =
        instrument("bass.smp", synthesise(512, [](std::size_t i) { return (i / 32) % 2 == 0 ? 0.8 : -0.8; }), true, 64);
    // A fixed seed and unsigned arithmetic, which wraps in a defined way, give the same drum on
    // every run.
    unsigned noise = 12345;
    source.instruments[2] = instrument("drum.smp",
                                       synthesise(3000,
                                                  [&](std::size_t i) {
                                                      noise = noise * 1103515245u + 12345u;
                                                      // Fifteen bits of the state, 0 to 32,767, are scaled
                                                      // to the range from -1 to just below 1.
                                                      const double white =
                                                          static_cast<double>((noise >> 16) & 0x7FFF) / 16384.0 - 1.0;
                                                      // The level falls by a factor of e every 500
                                                      // samples. Near sample 3,000 it is about 0.0025,
                                                      // which rounds to zero, so the unlooped drum ends in
                                                      // silence.
                                                      return white * std::exp(-static_cast<double>(i) / 500.0);
                                                  }),
                                       false, 48);

    source.patterns.push_back(make_pattern(tune_a, 0));
    source.patterns.push_back(make_pattern(tune_b, 0));
    source.patterns.push_back(make_pattern(tune_a, 5));
    source.patterns.push_back(make_pattern(tune_b, 7));
    // Only the first six orders are set; the others keep the values that vor_source gave them.
    const std::uint8_t order[] = {0, 1, 0, 2, 3, 1};
    std::copy(std::begin(order), std::end(order), source.orders.begin());

    const std::vector<std::uint8_t> bytes = build_vor(source);
    if (!vor2vop::tools::write_bytes(argv[1], bytes)) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
