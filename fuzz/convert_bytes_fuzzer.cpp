// The conversion in memory on arbitrary source bytes, through the public
// convert_bytes: the same outcome, messages and checks of the output as the
// file-to-file target, against the same model, without touching a file.
#include <cstdint>
#include <span>
#include <string>

#include "conversion_checks.hpp"
#include "fuzz_support.hpp"
#include "recording_console.hpp"
#include "vor/load_song.hpp"
#include "vor2vop/convert.hpp"
#include "vor_expectation.hpp"

namespace {

using namespace vor2vop::fuzzing;
using vor2vop::conversion_outcome;

// The reader's result for a refused load of each kind.
vor2vop::load_outcome load_outcome_for(outcome refusal) {
    switch (refusal) {
    case outcome::not_vor: return vor2vop::load_outcome::not_vor;
    case outcome::truncated_header: return vor2vop::load_outcome::truncated_header;
    case outcome::too_many_patterns: return vor2vop::load_outcome::too_many_patterns;
    case outcome::converted:
    case outcome::does_not_fit: break;
    }
    return vor2vop::load_outcome::loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> source(data, size);
    vor2vop::testing::recording_console console;
    const vor2vop::bytes_conversion converted = vor2vop::convert_bytes(source, "SONG.VOR", console);
    const expected_song e = expect_conversion(source);
    check_messages(e, "SONG.VOR", "SONG.VOP", console.out, console.err);

    FUZZ_CHECK(converted.output_name == "SONG.VOP", "output name " + converted.output_name);
    FUZZ_CHECK(converted.result.load == load_outcome_for(e.result),
               "load outcome " + std::to_string(static_cast<int>(converted.result.load)));
    switch (e.result) {
    case outcome::not_vor:
    case outcome::truncated_header:
    case outcome::too_many_patterns:
        FUZZ_CHECK(converted.result.outcome == conversion_outcome::load_error, "a refused load");
        break;
    case outcome::does_not_fit:
        FUZZ_CHECK(converted.result.outcome == conversion_outcome::save_error, "a song too large");
        break;
    case outcome::converted:
        FUZZ_CHECK(converted.result.converted() && converted.result.output_written, "a converted song");
        check_output(e, converted.vop);
        return 0;
    }
    FUZZ_CHECK(!converted.result.output_written && converted.vop.empty(), "output of a refused conversion");
    return 0;
}
