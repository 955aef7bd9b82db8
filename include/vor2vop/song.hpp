// The in-memory song: what the reader fills and the writer lays out, and what
// reading a VOP file back gives.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "vor2vop/paragraph_buffer.hpp"

namespace vor2vop {

inline constexpr std::size_t order_capacity = 256;
inline constexpr std::size_t pattern_capacity = 64;
inline constexpr std::size_t instrument_capacity = 99;
inline constexpr std::size_t grid_channels = 32;
inline constexpr std::size_t grid_rows = 64;
inline constexpr std::size_t grid_cell_count = grid_channels * grid_rows;
inline constexpr std::uint8_t no_pattern = 255;

// One channel's event in one row. The empty cell is 255, 0, 255, 0, 0.
struct cell {
    std::uint8_t note = 255;
    std::uint8_t instrument = 0;
    std::uint8_t volume = 255;
    std::uint8_t command = 0;
    std::uint8_t info = 0;

    friend bool operator==(const cell&, const cell&) = default;
};

inline constexpr cell empty_cell{};

// 32 channels by 64 rows, channel-major: cell ch * 64 + row.
using cell_grid = std::array<cell, grid_cell_count>;

// Every cell empty. Assigning it presets a grid in one copy.
inline constexpr cell_grid empty_pattern_grid{};

inline constexpr std::size_t grid_index(std::size_t channel, std::size_t row) { return channel * grid_rows + row; }

// Byte 0 is the pattern to play (255: no entry); bytes 1 to 4 are always zero.
struct order_entry {
    std::uint8_t pattern = 0;
    std::array<std::uint8_t, 4> reserved{};
};

// The names at the head of both formats' headers, padded with zeros.
inline constexpr std::size_t song_name_bytes = 20;
inline constexpr std::size_t tracker_name_bytes = 8;
struct header_image {
    std::array<std::uint8_t, song_name_bytes> song_name{};
    std::array<std::uint8_t, tracker_name_bytes> tracker_name{};

    friend bool operator==(const header_image&, const header_image&) = default;
};

// One instrument slot, stored and written as an 80-byte record.
struct instrument_record {
    std::uint8_t type = 0;  // 1: has sample data; 0: empty slot
    std::array<std::uint8_t, 13> file_name{};
    std::uint16_t data_para = 0;
    std::uint32_t length = 0;
    std::uint32_t loop_start = 0;
    std::uint32_t loop_end = 0;
    std::uint8_t volume = 0;
    std::uint8_t disk = 0;
    std::uint8_t flags = 0;  // 1: the sample loops
    std::uint32_t c_speed = 0;
    std::array<std::uint8_t, 13> sample_name{};

    friend bool operator==(const instrument_record&, const instrument_record&) = default;
};

struct song {
    std::uint16_t tempo = 0;
    std::array<std::uint8_t, 32> order_prefix{};
    std::array<order_entry, order_capacity> orders{};
    header_image header{};
    std::array<std::uint32_t, pattern_capacity> pattern_size{};
    std::array<paragraph_buffer, pattern_capacity> pattern_data;
    std::array<instrument_record, instrument_capacity> instruments{};
    std::array<paragraph_buffer, instrument_capacity> sample_data;

    song() = default;
    song(const song&) = delete;
    song& operator=(const song&) = delete;
    // The buffers go back in the order the reader took them: patterns, then
    // samples. The allocator then merges each with the one before
    // and returns the memory to the system once at the end, not page by page
    // as the reverse order of member destruction would make it. Samples cut
    // from one block go back with it, in one step, with the last of them.
    ~song() {
        for (paragraph_buffer& buffer : pattern_data) buffer = {};
        for (paragraph_buffer& buffer : sample_data) buffer = {};
    }

    // The packed bytes of pattern j, exactly pattern_size[j] of them.
    std::span<const std::uint8_t> packed_pattern(std::size_t j) const {
        return pattern_data[j] ? pattern_data[j].span().first(pattern_size[j]) : std::span<const std::uint8_t>{};
    }
    // The sample bytes of slot i, exactly its length.
    std::span<const std::uint8_t> sample(std::size_t i) const {
        return sample_data[i] ? sample_data[i].span().first(instruments[i].length) : std::span<const std::uint8_t>{};
    }
};

}  // namespace vor2vop
