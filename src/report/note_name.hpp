// The name of a note as a tracker shows it, for every text that names one.
#pragma once

#include <cstdint>
#include <string>

#include "report/text_columns.hpp"
#include "vor2vop/song.hpp"

namespace vor2vop {

// "C-4", "C#4" ... "B-4": semitone from the low four bits, octave (one hex
// digit) from the high four; "x4C" when the low bits are 12 or more, as no
// semitone has that number; "..." for no note (255).
inline std::string note_name(std::uint8_t note) {
    if (note == empty_cell.note) return "...";
    static constexpr char semitones[12][3] = {"C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"};
    const unsigned semitone = note & 0x0Fu;
    const char octave = hex_digits[note >> 4];
    if (semitone >= 12) return {'x', octave, hex_digits[semitone]};
    return {semitones[semitone][0], semitones[semitone][1], octave};
}

}  // namespace vor2vop
