/*
 * Reads a file in two stages, leaving out the stretches that its front part shows to be sample
 * insides, and later fetches those that a comparison of samples needs. The samples given to the
 * second function must be views of the same partial_file, since it judges them by the heads
 * already read there.
 */
#include "convert/vop_source.hpp"

#include <algorithm>
#include <array>

#include "vop/sample_insides.hpp"
#include "vop/vop_ranges.hpp"

namespace vor2vop {

std::unique_ptr<partial_file> read_all_but_samples(const std::string& path, std::size_t limit, message_sink& out,
                                                   bool& failed) {
    failed = false;
    auto file = std::make_unique<partial_file>();
    if (!file->open(path, limit, out)) {
        failed = true;
        return nullptr;
    }
    // First what holds the records at their largest, then the rest but the samples.
    const std::size_t size = file->bytes().size();
    const std::size_t front = std::min(size, vop_max_front_bytes);
    if (!file->fill({0, front})) return nullptr;
    const std::optional<std::vector<byte_stretch>> insides = sample_insides(file->bytes().first(front), size);
    // Without a list of insides nothing is excluded, so the whole remainder is read.
    if (!file->read_except(front, insides ? std::span<const byte_stretch>(*insides) : std::span<const byte_stretch>()))
        return nullptr;
    return file;
}

bool fill_samples_alike(partial_file& file, const vor_samples& samples, const vor_sample_offsets& sample_at) {
    const auto head = [&](std::size_t slot) {
        return samples[slot].first(std::min(samples[slot].size(), sample_head_bytes));
    };
    // Both samples of a pair equal in length and head are marked. An empty one never is: the inner
    // loop skips an empty slot, and the length test rules out an empty k.
    std::array<bool, vor_instrument_count> alike{};
    for (std::size_t slot = 0; slot < vor_instrument_count; ++slot) {
        for (std::size_t k = 0; k < slot && !samples[slot].empty(); ++k) {
            const auto a = head(k), b = head(slot);
            if (samples[k].size() == samples[slot].size() && std::equal(a.begin(), a.end(), b.begin(), b.end())) {
                alike[k] = alike[slot] = true;
            }
        }
    }
    for (std::size_t slot = 0; slot < vor_instrument_count; ++slot) {
        const std::size_t length = samples[slot].size();
        // A sample no longer than its head has nothing left to fetch.
        if (alike[slot] && length > sample_head_bytes &&
            !file.fill({sample_at[slot] + sample_head_bytes, sample_at[slot] + length})) {
            return false;
        }
    }
    return true;
}

}  // namespace vor2vop
