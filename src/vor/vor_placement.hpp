// Where a VOR file's samples go: one after another behind the patterns, each
// on a paragraph boundary, and a sample whose bytes equal an earlier one's
// sharing its block. A data paragraph has 16 bits, so every block must begin
// below paragraph vor_paragraph_limit; that is decided before any file exists.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "vor/vor_format.hpp"
#include "vor2vop/paragraph.hpp"

namespace vor2vop {

// The sample of each slot that has one; empty for the others.
using vor_samples = std::array<std::span<const std::uint8_t>, vor_instrument_count>;
// Where each slot's sample begins in the file it comes from.
using vor_sample_offsets = std::array<std::size_t, vor_instrument_count>;

struct vor_placement {
    std::array<std::uint16_t, vor_instrument_count> data_paras{};  // 0 for a slot without a sample
    std::vector<std::size_t> blocks;                               // the slot whose bytes each block holds, in order
    std::size_t file_bytes = 0;
    // Empty when every block fits; otherwise why not.
    std::string refusal;
};

// The samples, placed from byte samples_at on.
vor_placement place_vor_samples(const vor_samples& samples, std::size_t samples_at);

// Fills in the data paragraphs of the instrument entries in front.
void store_data_paras(std::span<std::uint8_t> front, const vor_placement& placement);

// The whole file: front (the fixed part and the patterns) with the data
// paragraphs filled in, then each block behind the zero filler before it.
// The ranges point into front, into the samples and into static zeros.
std::vector<std::span<const std::uint8_t>> vor_ranges(std::vector<std::uint8_t>& front, const vor_samples& samples,
                                                      const vor_placement& placement);

}  // namespace vor2vop
