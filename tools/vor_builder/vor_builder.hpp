// Builds VOR files in memory: for tests, fuzz seeds and the example song.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vor2vop::tools {

inline constexpr std::uint8_t source_no_note = 255;
inline constexpr std::uint8_t source_no_volume = 65;

struct vor_instrument {
    std::array<std::uint8_t, 13> name{};
    std::uint8_t disk = 0;
    std::uint16_t data_para = 0;  // set by build_vor when sample is not empty
    std::uint16_t length = 0;     // likewise
    std::uint16_t loop_start = 0;
    std::uint16_t loop_end = 0xFFFF;  // no loop
    std::uint8_t volume = 64;
    std::uint16_t speed = 8363;
    std::vector<std::uint8_t> sample;
};

using vor_pattern = std::array<std::uint8_t, 1024>;

struct vor_source {
    std::array<std::uint8_t, 20> song_name{};
    std::array<std::uint8_t, 8> tracker_name{};
    std::uint8_t type = 2;
    std::uint8_t version = 2;
    std::uint8_t tempo = 96;
    // The pattern count byte; build_vor writes patterns.size() unless this is set.
    int pattern_count_override = -1;
    std::array<vor_instrument, 31> instruments{};
    std::array<std::uint8_t, 128> orders;
    std::vector<vor_pattern> patterns;

    vor_source() { orders.fill(99); }
};

// The four source bytes of one event. volume is 0..127, 65 meaning none.
std::array<std::uint8_t, 4> source_cell(std::uint8_t note, std::uint8_t instrument, std::uint8_t volume,
                                        std::uint8_t command, std::uint8_t info);

// A pattern whose every cell is the source form of the empty cell.
vor_pattern empty_source_pattern();

void set_source_cell(vor_pattern& pattern, std::size_t row, std::size_t channel,
                     const std::array<std::uint8_t, 4>& bytes);

// Copies text into a fixed name field, zero-padded.
template <std::size_t N>
std::array<std::uint8_t, N> name_field(std::string_view text) {
    std::array<std::uint8_t, N> field{};
    for (std::size_t i = 0; i < N && i < text.size(); ++i) field[i] = static_cast<std::uint8_t>(text[i]);
    return field;
}

// The file's bytes: fixed part, patterns, then each non-empty sample on the
// next paragraph boundary, with its entry's data paragraph and length set.
std::vector<std::uint8_t> build_vor(const vor_source& source);

// Writes bytes to path; false, with errno set, when that fails.
bool write_bytes(const char* path, const std::vector<std::uint8_t>& bytes);

}  // namespace vor2vop::tools
