/*
 * Decodes the header once, when the view is built, and answers from the decoded fields and the raw
 * bytes side by side. of() is the way in: it proves the length, so later reads at fixed offsets
 * need no check. The raw bytes stay a span into the file, which must therefore outlive the view.
 */
#include "vop/header_view.hpp"

#include <algorithm>

#include "base/diagnostics.hpp"
#include "base/little_endian.hpp"

namespace vor2vop {

namespace {

// The span's fixed extent carries the length check made in of(). The fixed word, fixed byte and
// zero bytes are not kept here; has_fixed_values() reads them from the raw bytes.
vop_header decode_header(std::span<const std::uint8_t, vop_header_bytes> bytes) {
    const std::span<const std::uint8_t> in{bytes};
    vop_header h;
    std::copy_n(in.begin() + vop_song_name_at, h.song_name.size(), h.song_name.begin());
    std::copy_n(in.begin() + vop_tracker_name_at, h.tracker_name.size(), h.tracker_name.begin());
    h.first_pattern_size = load_u32(in.subspan(vop_first_pattern_size_at));
    h.pattern_table_para = load_u16(in.subspan(vop_pattern_table_para_at));
    h.instrument_table_para = load_u16(in.subspan(vop_instrument_table_para_at));
    h.order_block_para = load_u16(in.subspan(vop_order_block_para_at));
    h.tempo = in[vop_tempo_at];
    h.pattern_count = load_u16(in.subspan(vop_pattern_count_at));
    h.instrument_count = load_u16(in.subspan(vop_instrument_count_at));
    h.order_count = load_u16(in.subspan(vop_order_count_at));
    return h;
}

}  // namespace

std::optional<header_view> header_view::of(std::span<const std::uint8_t> file) {
    // first() requires at least this many bytes, so the test must come before it. A file of
    // exactly vop_header_bytes passes.
    if (file.size() < vop_header_bytes) return std::nullopt;
    return header_view(file.first<vop_header_bytes>());
}

header_view::header_view(std::span<const std::uint8_t, vop_header_bytes> bytes)
    : bytes_(bytes), fields_(decode_header(bytes)) {}

std::uint16_t header_view::fixed_word() const { return load_u16(bytes_.subspan<vop_fixed_word_at, 2>()); }

bool header_view::has_signature() const {
    const auto stored = bytes_.subspan<vop_signature_at, vop_signature.size()>();
    return std::equal(vop_signature.begin(), vop_signature.end(), stored.begin());
}

bool header_view::has_fixed_values() const {
    // end is one past the last byte: a range from 4 to 6 covers bytes 4 and 5.
    const auto zero = [&](const zero_bytes& z) {
        return std::all_of(bytes_.begin() + static_cast<std::ptrdiff_t>(z.begin),
                           bytes_.begin() + static_cast<std::ptrdiff_t>(z.end), [](std::uint8_t b) { return b == 0; });
    };
    return fields_.pattern_table_para == vop_pattern_table_para && bytes_[vop_fixed_byte_at] == vop_fixed_byte &&
           fixed_word() == vop_fixed_word && std::all_of(vop_header_zeros.begin(), vop_header_zeros.end(), zero);
}

std::array<header_count, 3> header_view::counts() const {
    return {
        {{diagnostics::check::pattern_count, vop_pattern_count_at, fields_.pattern_count, pattern_counts},
         {diagnostics::check::instrument_count, vop_instrument_count_at, fields_.instrument_count, instrument_counts},
         {diagnostics::check::order_count, vop_order_count_at, fields_.order_count, order_counts}}};
}

// One count out of range is enough to make this false.
bool header_view::counts_usable() const {
    const auto all = counts();
    return std::all_of(all.begin(), all.end(), [](const header_count& c) { return c.usable(); });
}

// Passes the counts on without testing them, so ask counts_usable() first.
vop_fixed_layout header_view::layout() const {
    return fixed_layout(fields_.pattern_count, fields_.instrument_count, fields_.order_count);
}

}  // namespace vor2vop
