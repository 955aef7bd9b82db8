// The way back over arbitrary bytes, taken both as a VOR song and as a VOP
// file. Whatever vor2vop converts comes back through vop2vor to the same VOP
// bytes, but for the cells vop2vor warned about, or is refused for placing
// its samples. Whatever vop2vor is given it refuses cleanly, or writes as a
// VOR song that vor2vop converts back to the input, again but for the places
// it warned about.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "recording_console.hpp"
#include "song_edits.hpp"
#include "vor/vor_content.hpp"
#include "vor2vop/convert.hpp"
#include "vor2vop/vop2vor.hpp"

namespace {

using namespace vor2vop;
using bytes = std::vector<std::uint8_t>;

const std::string loading = "Loading SONG.VOP... ";
const std::string saving = "Saving SONG.VOR... ";
const std::string placement_refusal = "vop2vor: SONG.VOR: cannot write: the samples cannot all begin below paragraph";

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        FUZZ_CHECK(end != std::string::npos, "a diagnostic without its line end: " + text);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// vop2vor on vop; from_converter says that vor2vop wrote it.
void check_way_back(std::span<const std::uint8_t> vop, bool from_converter) {
    testing::recording_console said("vop2vor");
    const vor_bytes_conversion back = vop_to_vor_bytes(vop, "SONG.VOP", said);
    const std::vector<std::string> lines = lines_of(said.err);
    FUZZ_CHECK(back.output_name == "SONG.VOR", back.output_name);
    if (!back.result.output_written) {
        FUZZ_CHECK(back.vor.empty(), "bytes of a refused conversion");
        FUZZ_CHECK(lines.size() == 1 && lines[0].find(": warning: ") == std::string::npos, "refusal: " + said.err);
        const bool placement = back.result.outcome == conversion_outcome::save_error;
        if (placement) {
            FUZZ_CHECK(said.out == loading + saving && lines[0].starts_with(placement_refusal), said.out + said.err);
        } else {
            FUZZ_CHECK(back.result.outcome == conversion_outcome::load_error && said.out == loading,
                       said.out + said.err);
        }
        FUZZ_CHECK(placement || !from_converter, "a converted song refused: " + said.err);
        return;
    }
    FUZZ_CHECK(back.result.converted() && said.out == loading + saving + "Done!\n", said.out);

    // The warnings name the changes, one line each.
    const auto s = testing::song_of(vop);
    FUZZ_CHECK(s != nullptr, "a file written back that the reader can't read");
    const vor_content content = compose_vor_content(*s);
    FUZZ_CHECK(lines.size() == content.changes.size(), said.err);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        FUZZ_CHECK(lines[i] == "vop2vor: SONG.VOP: warning: " + describe(content.changes[i]), lines[i]);
        // A VOR song gives odd volumes only where its file ended inside a cell.
        FUZZ_CHECK(
            !from_converter || (content.changes[i].kind == vor_change_kind::volume && content.changes[i].value >= 248),
            lines[i]);
    }

    // vor2vop reads the VOR song whole and converts it back.
    message_log log;
    const bytes_conversion again = convert_bytes(back.vor, "SONG.VOR", log);
    FUZZ_CHECK(again.result.converted(), "the VOR song written is not converted");
    for (const message& m : log.messages) {
        FUZZ_CHECK(m.kind == message_kind::progress, "vor2vop on the VOR song written: " + m.text);
    }
    const bytes expected = testing::vop_after_round_trip(vop, content.changes);
    FUZZ_CHECK(again.vop == expected, "came back as " + std::to_string(again.vop.size()) + " bytes, expected " +
                                          std::to_string(expected.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    message_log ignored;
    const bytes_conversion converted = convert_bytes(input, "SONG.VOR", ignored);
    if (converted.result.converted()) check_way_back(converted.vop, true);
    check_way_back(input, false);
    return 0;
}
