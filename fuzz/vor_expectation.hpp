// What converting a given VOR file must give, worked out from the source
// bytes alone, independently of the reader and the writer: the outcome, and
// for a converted song the exact bytes of every block of the output.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vor2vop::fuzzing {

enum class outcome { converted, not_vor, truncated_header, too_many_patterns, does_not_fit };

struct expected_song {
    outcome result = outcome::converted;
    std::array<std::uint8_t, 28> names{};
    std::uint8_t tempo = 0;
    unsigned source_patterns = 0;  // the pattern count byte
    std::uint16_t pattern_count = 0;
    std::uint16_t instrument_count = 0;
    std::uint16_t order_count = 0;
    std::vector<std::uint8_t> orders;                   // order_count pattern bytes
    std::vector<std::vector<std::uint8_t>> patterns;    // packed, one per source pattern
    std::vector<std::array<std::uint8_t, 80>> records;  // instrument_count, as the file holds them
    std::vector<std::vector<std::uint8_t>> samples;     // per record; empty unless type 1
    bool source_cut_short = false;                      // patterns or a sample pass the end of the file
};

expected_song expect_conversion(std::span<const std::uint8_t> source);

}  // namespace vor2vop::fuzzing
