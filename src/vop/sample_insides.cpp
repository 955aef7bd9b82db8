/*
 * Works out which sample bytes of a file may stay unread, from the header and records in its first
 * bytes alone. Each sample is clipped to the file, loses its head, and joins a list that is then
 * sorted and merged.
 */
#include "vop/sample_insides.hpp"

#include <algorithm>

#include "vop/header_view.hpp"
#include "vop/instrument_records.hpp"
#include "vop/sample_range.hpp"

namespace vor2vop {

std::optional<std::vector<byte_stretch>> sample_insides(std::span<const std::uint8_t> front, std::size_t file_size) {
    const std::optional<header_view> header = header_view::of(front);
    if (!header || !header->counts_usable()) return std::nullopt;
    const std::optional<records_area> records =
        records_area::at(front, header->layout().records_para, header->fields().instrument_count);
    if (!records) return std::nullopt;

    std::vector<byte_stretch> insides;
    for (std::size_t i = 0; i < records->size(); ++i) {
        const instrument_record r = (*records)[i].record();
        // Clipped by the whole file's size, not by front, which usually ends before the samples
        // do.
        const byte_stretch sample = sample_range(r).within(file_size);
        if (r.type == record_type_sample && sample.size() > sample_head_bytes) {
            insides.push_back({sample.begin + sample_head_bytes, sample.end});
        }
    }
    // Sorted, and merged where damaged records make them overlap.
    std::sort(insides.begin(), insides.end(),
              [](const byte_stretch& a, const byte_stretch& b) { return a.begin < b.begin; });
    std::vector<byte_stretch> merged;
    for (const byte_stretch& s : insides) {
        // Sorting by begin means only the last merged stretch can touch this one. [256, 1000) and
        // [900, 1200) become [256, 1200); max keeps the end when the later stretch lies wholly
        // inside.
        if (!merged.empty() && s.begin <= merged.back().end) {
            merged.back().end = std::max(merged.back().end, s.end);
        } else {
            merged.push_back(s);
        }
    }
    return merged;
}

}  // namespace vor2vop
