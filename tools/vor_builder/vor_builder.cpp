/*
 * Turns a filled vor_source into the bytes of a song and writes them to disk. Patterns are built
 * from packed four-byte cells, and build_vor then lays out everything in one growing vector. Fixed
 * fields go to absolute offsets, while patterns and samples are appended, so an instrument entry
 * is written only once its sample's place is known.
 */
#include "vor_builder.hpp"

#include <algorithm>
#include <cstdio>

namespace vor2vop::tools {

namespace {
void put_u16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t value) {
    // Low byte first; out must already reach at + 1, as nothing here grows it.
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
}  // namespace

std::array<std::uint8_t, 4> source_cell(std::uint8_t note, std::uint8_t instrument, std::uint8_t volume,
                                        std::uint8_t command, std::uint8_t info) {
    // The volume is split: its low three bits sit under the instrument, the rest above the
    // command. Instrument 5, volume 65 and command 3 give 0x29 and 0x83.
    return {note, static_cast<std::uint8_t>((instrument << 3) | (volume & 0x07)),
            static_cast<std::uint8_t>(((volume >> 3) << 4) | (command & 0x0F)), info};
}

vor_pattern empty_source_pattern() {
    vor_pattern pattern{};
    // Packs to 255, 1, 128, 0, so an empty cell is not all zeros: volume 65 leaves bits in both
    // middle bytes.
    const auto empty = source_cell(source_no_note, 0, source_no_volume, 0, 0);
    for (std::size_t at = 0; at < pattern.size(); at += 4) std::copy(empty.begin(), empty.end(), pattern.begin() + at);
    return pattern;
}

void set_source_cell(vor_pattern& pattern, std::size_t row, std::size_t channel,
                     const std::array<std::uint8_t, 4>& bytes) {
    std::copy(bytes.begin(), bytes.end(), pattern.begin() + row * 16 + channel * 4);
}

std::vector<std::uint8_t> build_vor(const vor_source& source) {
    // 48 header bytes, 31 entries of 32 bytes up to 1040, then 128 orders. Bytes not assigned
    // below stay zero.
    std::vector<std::uint8_t> out(1168, 0);
    std::copy(source.song_name.begin(), source.song_name.end(), out.begin());
    std::copy(source.tracker_name.begin(), source.tracker_name.end(), out.begin() + 20);
    out[29] = source.type;
    out[30] = source.version;
    out[32] = source.tempo;
    out[33] = static_cast<std::uint8_t>(source.pattern_count_override >= 0 ? source.pattern_count_override
                                                                           : static_cast<int>(source.patterns.size()));
    std::copy(source.orders.begin(), source.orders.end(), out.begin() + 1040);
    for (const auto& pattern : source.patterns) out.insert(out.end(), pattern.begin(), pattern.end());

    for (std::size_t i = 0; i < source.instruments.size(); ++i) {
        const vor_instrument& in = source.instruments[i];
        std::uint16_t data_para = in.data_para;
        std::uint16_t length = in.length;
        // Without sample data the entry keeps the caller's data_para and length, even if they
        // point at nothing.
        if (!in.sample.empty()) {
            // The entry stores the offset divided by 16, so the data must start on a multiple of
            // 16: a size of 2197 grows to 2208, paragraph 138.
            out.resize((out.size() + 15) / 16 * 16, 0);
            data_para = static_cast<std::uint16_t>(out.size() / 16);
            length = static_cast<std::uint16_t>(in.sample.size());
            out.insert(out.end(), in.sample.begin(), in.sample.end());
        }
        const std::size_t at = 48 + 32 * i;
        std::copy(in.name.begin(), in.name.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
        out[at + 13] = in.disk;
        put_u16(out, at + 14, data_para);
        put_u16(out, at + 16, length);
        put_u16(out, at + 18, in.loop_start);
        put_u16(out, at + 20, in.loop_end);
        out[at + 22] = in.volume;
        put_u16(out, at + 24, in.speed);
    }
    return out;
}

bool write_bytes(const char* path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose comes first so that the file is closed even after a short write, and its result
    // counts because buffered bytes may fail only then.
    return std::fclose(out) == 0 && written;
}

}  // namespace vor2vop::tools
