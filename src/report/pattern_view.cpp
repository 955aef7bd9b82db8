/*
 * Renders one pattern as a text grid, or as a single diagnostic line when the pattern is absent or
 * unpacks short. pattern_view unpacks into a full grid, marks the channels that hold a non-empty
 * cell, and prints the heading and rows for those alone. The cells come from cell_text, whose
 * field widths keep them under their headings.
 */
#include "report/pattern_view.hpp"

#include <array>
#include <memory>

#include "base/diagnostics.hpp"
#include "codec/packed_pattern.hpp"
#include "report/note_name.hpp"
#include "report/text_columns.hpp"

namespace vor2vop {

namespace {
// Must match what cell_text produces: fields of 3, 2, 3 and 4 characters with three blanks between
// them.
constexpr std::size_t cell_width = 15;
}  // namespace

std::string cell_text(const cell& c) {
    std::string text = note_name(c.note) + ' ';
    text += c.instrument == empty_cell.instrument
                ? std::string("..")
                : std::string(c.instrument < 10 ? "0" : "").append(std::to_string(c.instrument));
    text += ' ';
    text += c.volume == empty_cell.volume ? std::string("...") : pad_left(std::to_string(c.volume), 3);
    text += ' ';
    // Dots need both halves empty; when one of them is set, both are printed.
    if (c.command == empty_cell.command && c.info == empty_cell.info) {
        text += ". ..";
    } else {
        text += hex(c.command, 1) + ' ' + hex(c.info, 2);
    }
    return text;
}

std::string pattern_view(const song& s, std::size_t j) {
    if (!s.pattern_data[j]) return diagnostics::pattern_view::no_such_pattern(j);
    auto grid = std::make_unique<cell_grid>();
    if (unpack_pattern(s.packed_pattern(j), *grid) != unpacked_grid_bytes) {
        return diagnostics::pattern_view::ends_early(j, s.pattern_size[j], grid_rows);
    }

    std::array<bool, grid_channels> used{};
    for (std::size_t ch = 0; ch < grid_channels; ++ch) {
        // The scan of a channel stops at its first non-empty cell.
        for (std::size_t row = 0; row < grid_rows && !used[ch]; ++row) {
            used[ch] = (*grid)[grid_index(ch, row)] != empty_cell;
        }
    }
    std::string text = "pattern " + std::to_string(j) + ": " + std::to_string(s.pattern_size[j]) + " bytes packed";
    std::string head = "row";
    for (std::size_t ch = 0; ch < grid_channels; ++ch) {
        if (used[ch]) head += " | " + pad_right("channel " + std::to_string(ch), cell_width);
    }
    // A used channel would have added its heading, so a bare "row" means there was none.
    if (head == "row") text += ", no channel used";
    text += '\n';
    // The last column's heading carries no trailing blanks.
    while (head.back() == ' ') head.pop_back();
    text += head + '\n';
    for (std::size_t row = 0; row < grid_rows; ++row) {
        // Three characters, as wide as "row": 7 gives " 07", 12 gives " 12".
        text += row < 10 ? " 0" : " ";
        text += std::to_string(row);
        for (std::size_t ch = 0; ch < grid_channels; ++ch) {
            if (used[ch]) text += " | " + cell_text((*grid)[grid_index(ch, row)]);
        }
        text += '\n';
    }
    return text;
}

}  // namespace vor2vop
