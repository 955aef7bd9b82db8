/*
 * Gives each instrument's sample a starting paragraph, then turns that plan into the list of byte
 * ranges that make up the file. place_vor_samples walks the slots once and records a block for
 * each distinct sample; vor_ranges stores the chosen paragraphs in the front part and lists front,
 * filler and samples in block order. The two agree only if samples_at was the size of front and
 * the samples have not changed in between.
 */
#include "vor/vor_placement.hpp"

#include <algorithm>
#include <optional>

#include "base/diagnostics.hpp"
#include "base/little_endian.hpp"

namespace vor2vop {

namespace {

constexpr std::array<std::uint8_t, paragraph_bytes> filler{};

// An earlier slot with a sample of the same bytes, if any.
std::optional<std::size_t> same_sample_before(const vor_samples& samples, std::size_t slot) {
    const std::span<const std::uint8_t> bytes = samples[slot];
    // The lowest match is the slot that owns the block, since no slot before it is equal, so
    // place_vor_samples has already set its data paragraph.
    for (std::size_t k = 0; k < slot; ++k) {
        const std::span<const std::uint8_t> earlier = samples[k];
        if (!earlier.empty() && std::equal(bytes.begin(), bytes.end(), earlier.begin(), earlier.end())) return k;
    }
    return std::nullopt;
}

}  // namespace

vor_placement place_vor_samples(const vor_samples& samples, std::size_t samples_at) {
    vor_placement p;
    std::size_t at = samples_at;
    for (std::size_t slot = 0; slot < vor_instrument_count; ++slot) {
        if (samples[slot].empty()) continue;
        if (const auto earlier = same_sample_before(samples, slot)) {
            p.data_paras[slot] = p.data_paras[*earlier];
            continue;
        }
        const std::size_t para = paragraphs_for(at);
        if (para >= vor_paragraph_limit) {
            // Only the start of a block is tested, so the last one may run past the limit. p goes
            // back partly filled with file_bytes still 0, so callers must look at refusal first.
            p.refusal = diagnostics::way_back::samples_beyond(vor_paragraph_limit, byte_of(vor_paragraph_limit),
                                                              slot + 1, para);
            return p;
        }
        p.data_paras[slot] = static_cast<std::uint16_t>(para);
        p.blocks.push_back(slot);
        at = byte_of(static_cast<std::uint32_t>(para)) + samples[slot].size();
    }
    p.file_bytes = at;
    return p;
}

void store_data_paras(std::span<std::uint8_t> front, const vor_placement& placement) {
    const std::span<std::uint8_t> entries = front.subspan(vor_instrument_table_at);
    for (std::size_t slot = 0; slot < vor_instrument_count; ++slot) {
        store_u16(entries.subspan(vor_instrument_entry_bytes * slot + vor_entry_data_para_at),
                  placement.data_paras[slot]);
    }
}

std::vector<std::span<const std::uint8_t>> vor_ranges(std::vector<std::uint8_t>& front, const vor_samples& samples,
                                                      const vor_placement& placement) {
    store_data_paras(front, placement);
    std::vector<std::span<const std::uint8_t>> ranges;
    ranges.reserve(1 + 2 * placement.blocks.size());
    ranges.emplace_back(front);
    std::size_t at = front.size();
    for (const std::size_t slot : placement.blocks) {
        const std::size_t begin = byte_of(placement.data_paras[slot]);
        // Rounding up in place_vor_samples keeps this gap shorter than one paragraph, so filler is
        // long enough.
        if (begin > at) ranges.emplace_back(std::span(filler).first(begin - at));
        ranges.push_back(samples[slot]);
        at = begin + samples[slot].size();
    }
    return ranges;
}

}  // namespace vor2vop
