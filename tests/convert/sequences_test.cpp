// Each conversion sequence over every pairing of input and output target: a
// file or bytes in, the atomic file or bytes out. Whatever the pairing, the
// messages and the output's bytes are those of the file-to-file call; the
// way back from a file copies its samples from the file into either target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/vop_to_vor.hpp"
#include "convert/vor_to_vop.hpp"
#include "io/bytes_output.hpp"
#include "io/file_output.hpp"
#include "io/input.hpp"
#include "test_support.hpp"
#include "vop_fixtures.hpp"
#include "vor/vor_format.hpp"
#include "vor2vop/convert.hpp"
#include "vor2vop/vop2vor.hpp"
#include "vor_builder.hpp"

namespace vor2vop {
namespace {

using testing::read_file;
using testing::recording_console;
using testing::scratch_dir;
using testing::write_file;
using bytes = std::vector<std::uint8_t>;
using sequence = conversion_result (*)(const input&, output_target&, message_sink&);

struct outcome {
    conversion_result result;
    std::string out, err;
    bytes written;  // empty when nothing was written
};

// The sequence from source_path to output_path, over each pairing.
std::vector<outcome> every_pairing(sequence run, const std::string& source_path, const std::string& output_path,
                                   existing_output existing) {
    // Read once, so that the memory pairings convert the same bytes as the file pairings.
    const bytes source = read_file(source_path);
    std::vector<outcome> outcomes;
    // True comes first in both loops, so the order is file to file, file to bytes, bytes to file,
    // bytes to bytes, and front() of the result is the file-to-file run.
    for (const bool from_file : {true, false}) {
        for (const bool to_file : {true, false}) {
            SCOPED_TRACE(std::string(from_file ? "file" : "bytes") + " to " + (to_file ? "file" : "bytes"));
            recording_console console;
            // The bytes are given the source path as their name, so that messages naming the
            // source can read the same as for the file.
            const input in = from_file ? input::file(source_path) : input::memory(source, source_path);
            outcome o;
            if (to_file) {
                // The target and the sequence share one console, so messages from either land in
                // the same record, in order.
                file_output target(output_path, existing, console);
                o.result = run(in, target, console);
                // The target's own count has to agree with what is on disk, and to be 0 when
                // nothing was written.
                EXPECT_EQ(target.size(), o.result.output_written ? read_file(output_path).size() : 0u);
                if (o.result.output_written) o.written = read_file(output_path);
                // The next pairing has to find the name free: under existing_output::refuse a
                // second file run would otherwise be turned away. After a refused conversion there
                // is no file, and remove() then just returns false.
                std::filesystem::remove(output_path);
            } else {
                bytes_output target(output_path);
                o.result = run(in, target, console);
                // Bytes are taken only from a reported output; otherwise written stays empty, as
                // in the file branch, and the two can be compared.
                if (o.result.output_written) o.written = target.take();
            }
            o.out = console.out;
            o.err = console.err;
            outcomes.push_back(std::move(o));
        }
    }
    return outcomes;
}

// The result's fields are compared with the expected ones, but texts and bytes only with the first
// outcome. A caller therefore has to check front() itself to pin down what they are, and outcomes
// must not be empty.
void expect_alike(const std::vector<outcome>& outcomes, const conversion_result& expected) {
    for (const outcome& o : outcomes) {
        EXPECT_EQ(o.result.outcome, expected.outcome);
        EXPECT_EQ(o.result.load, expected.load);
        EXPECT_EQ(o.result.output_written, expected.output_written);
        EXPECT_EQ(o.out, outcomes.front().out);
        EXPECT_EQ(o.err, outcomes.front().err);
        EXPECT_EQ(o.written, outcomes.front().written);
    }
}

TEST(ConversionSequences, EveryPairingOfInputAndTargetGivesTheFileCallsResult) {
    scratch_dir dir;
    const std::string vor_path = dir.file("SONG.VOR");
    const std::string vop_path = dir.file("SONG.VOP");
    const std::string back_path = dir.file("BACK.VOR");
    write_file(vor_path, tools::build_vor(testing::small_source()));

    recording_console console;
    ASSERT_TRUE(convert_file(vor_path, vop_path, console).converted()) << console.err;
    // The file call's output is the reference that the pairings are held to below.
    const bytes vop = read_file(vop_path);
    const std::vector<outcome> there =
        every_pairing(convert_vor_to_vop, vor_path, dir.file("OUT.VOP"), existing_output::replace);
    expect_alike(there, {conversion_outcome::converted, load_outcome::loaded, true});
    EXPECT_EQ(there.front().written, vop);
    // This text quotes both paths in full, and expect_alike has already tied the other three
    // pairings to it, those reading from memory included.
    EXPECT_EQ(there.front().out, "Loading " + vor_path + "... Saving " + dir.file("OUT.VOP") + "... Done!\n");

    ASSERT_TRUE(vop_to_vor_file(vop_path, back_path, {}, console).converted()) << console.err;
    const bytes vor = read_file(back_path);
    // The file call has just made this output, and the pairings run with existing_output::refuse,
    // so it must go first.
    std::filesystem::remove(back_path);
    const std::vector<outcome> back = every_pairing(convert_vop_to_vor, vop_path, back_path, existing_output::refuse);
    expect_alike(back, {conversion_outcome::converted, load_outcome::loaded, true});
    EXPECT_EQ(back.front().written, vor);
    EXPECT_EQ(back.front().err, "");
}

TEST(ConversionSequences, RefusalsAreTheSameWhateverTheTarget) {
    scratch_dir dir;
    // A VOP file with its signature off: the way back refuses it before anything is written.
    recording_console console;
    write_file(dir.file("SONG.VOR"), tools::build_vor(testing::small_source()));
    ASSERT_TRUE(convert_file(dir.file("SONG.VOR"), dir.file("SONG.VOP"), console).converted()) << console.err;
    bytes damaged = read_file(dir.file("SONG.VOP"));
    // Flipping a bit by XOR changes the byte whatever its value was; storing a constant might have
    // left it as it was.
    damaged[63] ^= 1;
    write_file(dir.file("SONG.VOP"), damaged);
    const std::vector<outcome> back =
        every_pairing(convert_vop_to_vor, dir.file("SONG.VOP"), dir.file("BACK.VOR"), existing_output::refuse);
    expect_alike(back, {conversion_outcome::load_error, load_outcome::failed, false});
    EXPECT_NE(back.front().err, "");

    // A VOR song of the wrong type: refused by the reader, with its reason.
    bytes not_vor = read_file(dir.file("SONG.VOR"));
    // SONG.VOR is still intact here, as only SONG.VOP was damaged above; one changed byte makes it
    // another kind of refusal, not_vor instead of failed.
    not_vor[vor_type_at] = 1;
    write_file(dir.file("SONG.VOR"), not_vor);
    const std::vector<outcome> there =
        every_pairing(convert_vor_to_vop, dir.file("SONG.VOR"), dir.file("OUT.VOP"), existing_output::replace);
    expect_alike(there, {conversion_outcome::load_error, load_outcome::not_vor, false});
    EXPECT_NE(there.front().err, "");
    // every_pairing removes the output path itself, so what this would catch is a file left under
    // some other name, such as a temporary.
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"SONG.VOP", "SONG.VOR"}));
}

}  // namespace
}  // namespace vor2vop
