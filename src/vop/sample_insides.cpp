#include "vop/sample_insides.hpp"

#include <algorithm>

#include "vop/instrument_records.hpp"
#include "vop/song_counts.hpp"
#include "vop/vop_format.hpp"

namespace vor2vop {

std::optional<std::vector<byte_stretch>> sample_insides(std::span<const std::uint8_t> front, std::size_t file_size) {
    if (front.size() < vop_header_bytes) return std::nullopt;
    const vop_header h = decode_header(front.first<vop_header_bytes>());
    if (!pattern_counts.holds(h.pattern_count) || !instrument_counts.holds(h.instrument_count) ||
        !order_counts.holds(h.order_count)) {
        return std::nullopt;
    }
    const std::size_t records_at =
        byte_of(fixed_layout(h.pattern_count, h.instrument_count, h.order_count).records_para);
    if (records_at + instrument_record_bytes * h.instrument_count > front.size()) return std::nullopt;

    std::vector<byte_stretch> insides;
    for (std::size_t i = 0; i < h.instrument_count; ++i) {
        const auto bytes = front.subspan(records_at + instrument_record_bytes * i).first<instrument_record_bytes>();
        const instrument_record r = decode_record(bytes);
        const std::size_t begin = std::min(byte_of(r.data_para), file_size);
        const std::size_t end = begin + std::min<std::size_t>(r.length, file_size - begin);
        if (r.type == record_type_sample && end - begin > sample_head_bytes) {
            insides.push_back({begin + sample_head_bytes, end});
        }
    }
    // Sorted, and merged where damaged records make them overlap.
    std::sort(insides.begin(), insides.end(),
              [](const byte_stretch& a, const byte_stretch& b) { return a.begin < b.begin; });
    std::vector<byte_stretch> merged;
    for (const byte_stretch& s : insides) {
        if (!merged.empty() && s.begin <= merged.back().end) {
            merged.back().end = std::max(merged.back().end, s.end);
        } else {
            merged.push_back(s);
        }
    }
    return merged;
}

}  // namespace vor2vop
