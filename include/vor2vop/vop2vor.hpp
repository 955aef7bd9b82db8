// The way back: a VOP file turned into a VOR song that the music editor
// opens and that converts to the same VOP file, from a file to a file or
// from bytes to bytes. Like the conversion, every call works on its own inputs and may run
// concurrently with others.
//
// The VOP file must pass the strict check (vopfile.hpp). Refused, with the
// place named and nothing written: events in channels 4 to 31, an instrument
// above 31 or a command above 15 in a cell, more than 31 instruments, an
// order entry from 128 on, a pattern missing below the last, and samples
// that cannot all begin below paragraph 65536 of the VOR file. Written with a
// warning naming each place, as the VOR reader reads the value back: a
// cell's note 254 and volume 65 or 128 to 254 (as none), an order entry 99
// (as none), a file name that differs from the sample name (the sample name
// is kept).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vor2vop/convert.hpp"
#include "vor2vop/export.hpp"
#include "vor2vop/messages.hpp"

namespace vor2vop {

// The source name vop2vor reads for a command-line argument: ".VOP" is
// appended when the name's last component has no '.' after its first
// character.
[[nodiscard]] VOR2VOP_EXPORT std::string vop_source_name_for(std::string_view argument);

// The output name for a source name: cut at that same '.', then ".VOR".
[[nodiscard]] VOR2VOP_EXPORT std::string vor_output_name_for(std::string_view source_name);

struct vop_to_vor_options {
    // An existing output is replaced; otherwise it is refused ("already
    // exists; use --force to replace it"), also when it appears during the run.
    bool replace_existing = false;
};

// Turns the VOP file at source_path into the VOR file output_path, as vop2vor
// does: "Loading SOURCE... ", "Saving OUTPUT... " and "Done!\n" as progress,
// the warnings, and one error on failure, all to sink. The output appears
// whole or not at all, under a temporary name beside it until it is
// complete; it never replaces the source. load is loaded, or failed after
// a load_error.
VOR2VOP_EXPORT conversion_result vop_to_vor_file(const std::string& source_path, const std::string& output_path,
                                                 const vop_to_vor_options& options, message_sink& sink);

struct [[nodiscard]] vor_bytes_conversion {
    conversion_result result;
    std::string output_name;        // vor_output_name_for(display_name)
    std::vector<std::uint8_t> vor;  // the whole VOR file when result.output_written, else empty
};

// The same over a VOP file held in memory, touching no file: the messages
// are vop2vor's for a source named display_name, and vor holds every byte it
// would write.
VOR2VOP_EXPORT vor_bytes_conversion vop_to_vor_bytes(std::span<const std::uint8_t> source,
                                                     std::string_view display_name, message_sink& sink);

}  // namespace vor2vop
