#include "largest_song.hpp"

#include <cstdint>
#include <string>

namespace vor2vop::tools {

namespace {

// Where the sample blocks of the output begin: header (64), pattern table
// (64 x 2), instrument table (31 x 2) padded to 256; order block 32 + 129 x 5
// padded to 944; 31 records of 80 bytes to 3424; 64 patterns of 1602 bytes,
// each padded to 1616.
constexpr std::size_t samples_at = 3424 + 64 * 1616;
constexpr std::size_t instrument_count = 31;

// A small deterministic generator, so every build makes the same file.
struct sequence {
    std::uint32_t state = 2463534242u;
    std::uint8_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<std::uint8_t>(state >> 24);
    }
};

}  // namespace

vor_source largest_song() {
    sequence random;
    vor_source source;
    source.song_name = name_field<20>("Largest song");
    source.tracker_name = name_field<8>("BENCH");
    source.tempo = 125;

    for (std::size_t p = 0; p < 64; ++p) {
        vor_pattern pattern{};
        for (std::size_t row = 0; row < 64; ++row) {
            for (std::size_t channel = 0; channel < 4; ++channel) {
                // Every group differs from empty: a note below 254, an
                // instrument, a volume other than 65 and a command.
                const auto note = static_cast<std::uint8_t>(random.next() % 254);
                const auto instrument = static_cast<std::uint8_t>(1 + random.next() % 31);
                auto volume = static_cast<std::uint8_t>(random.next() % 128);
                if (volume == source_no_volume) volume = 64;
                const auto command = static_cast<std::uint8_t>(1 + random.next() % 15);
                set_source_cell(pattern, row, channel, source_cell(note, instrument, volume, command, random.next()));
            }
        }
        source.patterns.push_back(pattern);
    }
    for (std::size_t i = 0; i < source.orders.size(); ++i) source.orders[i] = static_cast<std::uint8_t>(i % 64);

    // Equal samples on whole paragraphs; the last one takes what is left.
    const std::size_t room = largest_song_output_bytes - samples_at;
    const std::size_t each = room / instrument_count / 16 * 16;
    for (std::size_t i = 0; i < instrument_count; ++i) {
        vor_instrument& in = source.instruments[i];
        in.name = name_field<13>("sample" + std::to_string(i + 1));
        const std::size_t length = i + 1 < instrument_count ? each : room - each * (instrument_count - 1);
        in.sample.resize(length);
        for (auto& byte : in.sample) byte = random.next();
        in.loop_start = 0;
        in.loop_end = static_cast<std::uint16_t>(length);
    }
    return source;
}

}  // namespace vor2vop::tools
