#include "writer/save_song.hpp"

#include <array>
#include <optional>
#include <vector>

#include "song/instrument_record.hpp"
#include "writer/vop_layout.hpp"

namespace vor2vop {

namespace {

// What keeps the song from being written, checked before the file is created:
// a block the format can't describe, or buffers shorter than the song says.
std::optional<std::string> unwritable_block(const song& s, std::uint16_t pattern_count,
                                            std::uint16_t instrument_count) {
    for (std::size_t i = 0; i < pattern_count; ++i) {
        if (!s.pattern_data[i]) continue;
        if (s.pattern_size[i] > vop_max_block_bytes) {
            return "pattern " + std::to_string(i) + " is " + std::to_string(s.pattern_size[i]) +
                   " bytes packed; the VOP format allows at most 65535";
        }
        if (s.pattern_size[i] > s.pattern_data[i].capacity) {
            return "pattern " + std::to_string(i) + " holds fewer bytes than its size";
        }
    }
    for (std::size_t i = 0; i < instrument_count; ++i) {
        const instrument_record& record = s.instruments[i];
        if (record.type != 1) continue;
        if (record.length > vop_max_block_bytes) {
            return "sample " + std::to_string(i + 1) + " is " + std::to_string(record.length) +
                   " bytes long; the VOP format allows at most 65535";
        }
        if (record.length > s.sample_data[i].capacity) {
            return "sample " + std::to_string(i + 1) + " holds fewer bytes than its length";
        }
    }
    return std::nullopt;
}

// Pads to each block's paragraph and remembers when one lies past what a
// 16-bit paragraph number can reach.
struct block_cursor {
    output_file& file;
    bool beyond_limit = false;

    std::uint16_t next_block() {
        const std::uint32_t para = pad_to_paragraph(file);
        if (para > vop_max_paragraph) beyond_limit = true;
        return static_cast<std::uint16_t>(para);
    }
};

void write_blocks(const song& s, block_cursor& cursor) {
    output_file& file = cursor.file;
    const std::uint16_t pattern_count = count_patterns(s);
    const std::uint16_t instrument_count = count_instruments(s);
    const std::uint16_t order_count = count_orders(s);

    // Header template; bytes 32 to 63 are rewritten at the end.
    file.write(s.header.song_name);
    file.write(s.header.tracker_name);
    const std::uint32_t first_size = s.pattern_data[0] ? s.pattern_size[0] : 0;
    file.write_u16(static_cast<std::uint16_t>(first_size));
    file.write_u16(static_cast<std::uint16_t>(first_size >> 16));
    file.write(std::array<std::uint8_t, 32>{});

    const std::uint16_t pattern_table_para = cursor.next_block();
    file.skip(2u * pattern_count);
    const std::uint16_t instrument_table_para = cursor.next_block();
    file.skip(2u * instrument_count);

    const std::uint16_t order_block_para = cursor.next_block();
    std::vector<std::uint8_t> order_block(s.order_prefix.begin(), s.order_prefix.end());
    for (std::size_t i = 0; i < order_count; ++i) {
        order_block.push_back(s.orders[i].pattern);
        order_block.insert(order_block.end(), s.orders[i].reserved.begin(), s.orders[i].reserved.end());
    }
    file.write(order_block);

    const std::uint16_t records_para = cursor.next_block();
    file.skip(static_cast<std::uint32_t>(instrument_record_bytes) * instrument_count);

    std::array<std::uint16_t, pattern_capacity> pattern_paras{};
    for (std::size_t i = 0; i < pattern_count; ++i) {
        pattern_paras[i] = cursor.next_block();
        file.write(s.packed_pattern(i));
    }

    std::array<std::uint16_t, instrument_capacity> sample_paras{};
    for (std::size_t i = 0; i < instrument_count; ++i) {
        if (s.instruments[i].type != 1) continue;
        sample_paras[i] = cursor.next_block();
        file.write(s.sample(i));
    }

    file.seek(16u * records_para);
    std::array<std::uint16_t, instrument_capacity> record_paras{};
    for (std::size_t i = 0; i < instrument_count; ++i) {
        record_paras[i] = static_cast<std::uint16_t>(records_para + vop_record_paras * i);
        instrument_record on_disk = s.instruments[i];
        if (on_disk.type == 1) on_disk.data_para = sample_paras[i];
        file.write(encode_record(on_disk));
    }

    file.seek(16u * pattern_table_para);
    for (std::size_t i = 0; i < pattern_count; ++i) file.write_u16(pattern_paras[i]);
    file.seek(16u * instrument_table_para);
    for (std::size_t i = 0; i < instrument_count; ++i) file.write_u16(record_paras[i]);

    file.seek(vop_pattern_table_para_at);
    file.write_u16(pattern_table_para);
    file.write_u16(instrument_table_para);
    file.write_u16(order_block_para);
    file.write_u16(0);
    file.write_u16(0);
    file.write_u8(64);
    file.write_u8(static_cast<std::uint8_t>(s.tempo));
    file.write_u16(1);
    file.write_u16(0);
    file.write_u16(pattern_count);
    file.write_u16(instrument_count);
    file.write_u16(order_count);
    file.write_u16(0);
    file.write_u16(0);
    file.write_u16(0);
    for (const std::uint8_t letter : vop_signature) file.write_u8(letter);
}

}  // namespace

std::uint32_t pad_to_paragraph(output_file& file) {
    const std::uint32_t at = file.tell();
    const std::uint32_t past = at % 16;
    if (past == 0) return at / 16;
    static constexpr std::array<std::uint8_t, 16> filler{};
    file.write(std::span(filler).first(16 - past));
    return (at - past + 16) / 16;
}

int save_song(const song& s, const std::string& path, console& out) {
    if (auto problem = unwritable_block(s, count_patterns(s), count_instruments(s))) {
        out.complain(path, "cannot write: " + *problem);
        return save_failed;
    }
    output_file file;
    if (!file.create(path)) {
        out.complain(path, file.failed_action() + ": " + system_error_text(file.error()));
        return save_failed;
    }
    block_cursor cursor{file};
    write_blocks(s, cursor);
    if (cursor.beyond_limit) {
        out.complain(path, "cannot write: the song does not fit the VOP format, whose blocks must "
                           "begin within its first 1048576 bytes");
        return save_failed;  // the temporary goes with file
    }
    if (!file.commit()) {
        out.complain(path, file.failed_action() + ": " + system_error_text(file.error()));
        return save_failed;
    }
    return save_ok;
}

}  // namespace vor2vop
