// The VOP file, each fact stated once: a 64-byte header that locates every
// block by paragraph number; the pattern and instrument pointer tables; the
// order block; the instrument records; the pattern blocks (packed patterns,
// stored as the song holds them); the sample blocks. Every block begins on a
// paragraph boundary, with zero filler between. Numbers are little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "vor2vop/paragraph.hpp"
#include "vor2vop/song.hpp"

namespace vor2vop {

// The header.
inline constexpr std::uint32_t vop_header_bytes = 64;

inline constexpr std::uint32_t vop_song_name_at = 0;                                      // song_name_bytes
inline constexpr std::uint32_t vop_tracker_name_at = vop_song_name_at + song_name_bytes;  // tracker_name_bytes
inline constexpr std::uint32_t vop_first_pattern_size_at = 28;                            // u32
inline constexpr std::uint32_t vop_pattern_table_para_at = 32;                            // u16
inline constexpr std::uint32_t vop_instrument_table_para_at = 34;                         // u16
inline constexpr std::uint32_t vop_order_block_para_at = 36;                              // u16
inline constexpr std::uint32_t vop_fixed_byte_at = 42;
inline constexpr std::uint32_t vop_tempo_at = 43;             // u8
inline constexpr std::uint32_t vop_fixed_word_at = 44;        // u16
inline constexpr std::uint32_t vop_pattern_count_at = 48;     // u16
inline constexpr std::uint32_t vop_instrument_count_at = 50;  // u16
inline constexpr std::uint32_t vop_order_count_at = 52;       // u16
inline constexpr std::uint32_t vop_signature_at = 60;         // 4 bytes

// The values every VOP header holds, and where it holds zeros.
inline constexpr std::uint16_t vop_pattern_table_para = 4;  // right behind the header
inline constexpr std::uint8_t vop_fixed_byte = 64;
inline constexpr std::uint16_t vop_fixed_word = 1;
inline constexpr std::array<std::uint8_t, 4> vop_signature = {'B', 'O', 'L', 'K'};
// Bytes [begin, end) of a header or record that hold no field and are zero.
struct zero_bytes {
    std::size_t begin = 0, end = 0;
};
inline constexpr std::array<zero_bytes, 3> vop_header_zeros = {{{38, 42}, {46, 48}, {54, 60}}};

// The names as the song's header image holds them, then the header's numbers.
struct vop_header : header_image {
    std::uint32_t first_pattern_size = 0;
    std::uint16_t pattern_table_para = vop_pattern_table_para;
    std::uint16_t instrument_table_para = 0;
    std::uint16_t order_block_para = 0;
    std::uint8_t tempo = 0;
    std::uint16_t pattern_count = 0;
    std::uint16_t instrument_count = 0;
    std::uint16_t order_count = 0;

    friend bool operator==(const vop_header&, const vop_header&) = default;
};

// All 64 bytes: the fields, the fixed values, zeros and the signature.
std::array<std::uint8_t, vop_header_bytes> encode_header(const vop_header& h);
// Decoding it is the header's view (header_view.hpp).

// The pointer tables: one u16 paragraph per pattern block, then one per
// instrument record.
inline constexpr std::uint32_t vop_pointer_bytes = 2;
inline constexpr std::uint32_t vop_pattern_table_at = vop_header_bytes;
static_assert(byte_of(vop_pattern_table_para) == vop_pattern_table_at);

// The order block: 32 zero bytes, then 5-byte order entries (byte 0 the
// pattern, 255 for none; bytes 1 to 4 zero).
inline constexpr std::uint32_t vop_order_prefix_bytes = 32;
inline constexpr std::size_t order_entry_bytes = 5;
inline constexpr std::uint32_t order_block_bytes(std::uint32_t order_count) {
    return vop_order_prefix_bytes + static_cast<std::uint32_t>(order_entry_bytes) * order_count;
}

// The instrument record, 80 bytes, the same in the song and in the file.
inline constexpr std::size_t instrument_record_bytes = 80;
inline constexpr std::uint32_t vop_record_paras = 5;
static_assert(vop_record_paras * paragraph_bytes == instrument_record_bytes,
              "records follow each other without filler");

inline constexpr std::size_t record_type_at = 0;
inline constexpr std::size_t record_file_name_at = 1;    // 13 bytes
inline constexpr std::size_t record_data_para_at = 14;   // u16
inline constexpr std::size_t record_length_at = 16;      // u32
inline constexpr std::size_t record_loop_start_at = 20;  // u32
inline constexpr std::size_t record_loop_end_at = 24;    // u32
inline constexpr std::size_t record_volume_at = 28;
inline constexpr std::size_t record_disk_at = 30;
inline constexpr std::size_t record_flags_at = 31;
inline constexpr std::size_t record_c_speed_at = 32;      // u32
inline constexpr std::size_t record_sample_name_at = 48;  // 13 bytes
inline constexpr std::array<zero_bytes, 3> record_zeros = {{{29, 30}, {36, 48}, {61, 80}}};

// Limits: paragraph numbers are 16 bits, and so are block lengths in the player.
inline constexpr std::uint32_t vop_max_paragraph = 0xFFFF;
inline constexpr std::uint32_t vop_max_block_bytes = 0xFFFF;
// The largest file the format can describe: a last block of 65535 bytes that
// begins at the last paragraph a 16-bit number reaches.
inline constexpr std::size_t vop_max_file_bytes = byte_of(vop_max_paragraph) + vop_max_block_bytes;

// Where the writer puts each fixed block for the given counts. The pattern
// pointer table is always at vop_pattern_table_para.
struct vop_fixed_layout {
    std::uint32_t instrument_table_para = 0;
    std::uint32_t order_block_para = 0;
    std::uint32_t records_para = 0;
    std::uint32_t first_pattern_para = 0;  // just past the records area
};

vop_fixed_layout fixed_layout(std::uint32_t pattern_count, std::uint32_t instrument_count, std::uint32_t order_count);

}  // namespace vor2vop
