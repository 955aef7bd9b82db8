/*
 * Builds the summary as one string: labelled lines first, then a table with a row per instrument
 * slot. The counts come from the header h and the contents from the song s, so s must hold at
 * least as many orders and instruments as h counts. Column widths are written out in the helpers
 * and have to agree with the heading text in summary.
 */
#include "report/summary.hpp"

#include "report/text_columns.hpp"
#include "song/instrument_record.hpp"

namespace vor2vop {

namespace {

constexpr std::size_t orders_per_line = 16;

std::string line(const char* label, const std::string& value) { return pad_right(label, 14) + value + '\n'; }

std::string order_list(const vop_header& h, const song& s) {
    std::string text;
    for (std::size_t i = 0; i < h.order_count; ++i) {
        // Entry 16 starts a new line, indented by the 14 characters that line() gives a label, so
        // it stands under entry 0.
        if (i % orders_per_line == 0 && i != 0)
            text.append("\n").append(14, ' ');
        else if (i != 0)
            text += ' ';
        const std::uint8_t p = s.orders[i].pattern;
        text += p == no_pattern ? std::string("--") : pad_left(std::to_string(p), 2);
    }
    return text;
}

std::string instrument_row(std::size_t slot, const instrument_record& r) {
    // slot counts from 0, the table from 1.
    std::string text = pad_left(std::to_string(slot + 1), 4) + "  ";
    if (r.type != record_type_sample) return text + "(no sample)\n";
    text += pad_right(name_text(r.sample_name), 13) + ' ';
    text += pad_left(std::to_string(r.length), 6) + "  ";
    if (r.flags == 0) {
        // One text of 20 characters takes the place of the two loop columns of 10, which keeps
        // volume and the columns after it aligned.
        text += pad_right("no loop", 20);
    } else {
        text += pad_left(std::to_string(r.loop_start), 10) + pad_left(std::to_string(r.loop_end), 10);
    }
    text += pad_left(std::to_string(r.volume), 8) + pad_left(std::to_string(r.c_speed), 7) +
            pad_left(std::to_string(r.data_para), 11) + '\n';
    return text;
}

}  // namespace

std::string summary(const std::string& name, std::size_t file_bytes, const vop_header& h, const song& s) {
    std::string text = name + ": well formed, " + std::to_string(file_bytes) + " bytes\n";
    text += line("song name", name_text(s.header.song_name));
    text += line("tracker name", name_text(s.header.tracker_name));
    text += line("tempo", std::to_string(s.tempo));
    text += line("patterns", std::to_string(h.pattern_count));
    text += line("instruments", std::to_string(h.instrument_count));
    text += line("orders", std::to_string(h.order_count));
    text += line("order list", order_list(h, s));
    text += "\nslot  name          length  loop start  loop end  volume  speed  paragraph\n";
    for (std::size_t i = 0; i < h.instrument_count; ++i) text += instrument_row(i, s.instruments[i]);
    return text;
}

}  // namespace vor2vop
