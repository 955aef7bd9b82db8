// The public conversion calls against the real program on the same sources:
// the same bytes, the same messages, the same refusals; bytes converted in
// memory touch no file; a sink that refuses a progress text ends the run; and
// conversions on separate inputs may run at once.
#include "vor2vop/convert.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "largest_song.hpp"
#include "test_support.hpp"
#include "vor2vop/messages.hpp"
#include "vor_builder.hpp"

namespace vor2vop {
namespace {

namespace fs = std::filesystem;
using testing::program_result;
using testing::read_file;
using testing::recording_console;
using testing::scratch_dir;
using testing::write_file;
using bytes = std::vector<std::uint8_t>;

// The example song the build generates, the one the README converts.
bytes example_song() { return read_file(VOR2VOP_EXAMPLE_SONG); }

// The example song ending halfway through its last sample, whose bytes
// there are not zero: the conversion warns and writes zeros in their place.
bytes example_cut_in_sample() {
    bytes vor = example_song();
    vor.resize(vor.size() - 1500);
    return vor;
}

// 31 samples of 65535 bytes inside 66 KB of source: two megabytes of output.
bytes song_that_does_not_fit() {
    tools::vor_source source;
    for (auto& instrument : source.instruments) {
        // Paragraph 73 is byte 1168, the first one behind the fixed part, so the 31 instruments
        // all name the same bytes. Since 31 * 65535 is 2031585, the output would need about two
        // megabytes although the source has 66703 bytes.
        instrument.data_para = 1168 / 16;
        instrument.length = 65535;
    }
    bytes vor = tools::build_vor(source);
    // The builder was given no samples, so the bytes the instruments name are added here. Without
    // them the source would end at the fixed part and the case would be about a cut source, not
    // about size.
    vor.resize(1168 + 65535, 0x5A);
    return vor;
}

// One source with what is expected of the three ways to convert it: the program, convert_file and
// convert_bytes. The load outcome is kept apart from the final one because a song can load and
// still fail to be saved, as "does not fit" does.
struct source_case {
    const char* name;
    bytes vor;
    conversion_outcome outcome;
    load_outcome load;
    // False for a refusal and also for a conversion that warns, so a cut song which still converts
    // has false here beside an exit code of 0.
    bool says_nothing_on_standard_error;
};

std::vector<source_case> sources() {
    const bytes example = example_song();
    bytes cut_in_patterns = example;
    // One whole pattern of 1024 bytes and 300 bytes of the second. A cell takes 4 bytes, so the
    // cut falls behind 75 whole cells and not inside one.
    cut_in_patterns.resize(1168 + 1024 + 300);
    bytes wrong_type = example;
    wrong_type[29] = 3;
    bytes cut_in_fixed_part = example;
    // The fixed part is 1168 bytes long: 48 of header, 31 entries of 32 and 128 order bytes. 600
    // bytes end inside the instrument entries.
    cut_in_fixed_part.resize(600);
    tools::vor_source many;
    // The source keeps its empty pattern list; the count alone is what gets this song refused.
    many.pattern_count_override = 65;
    return {
        {"the example song", example, conversion_outcome::converted, load_outcome::loaded, true},
        {"no patterns and no samples", tools::build_vor(tools::vor_source{}), conversion_outcome::converted,
         load_outcome::loaded, true},
        {"cut inside the patterns", cut_in_patterns, conversion_outcome::converted, load_outcome::loaded, false},
        {"cut inside a sample", example_cut_in_sample(), conversion_outcome::converted, load_outcome::loaded, false},
        {"wrong type byte", wrong_type, conversion_outcome::load_error, load_outcome::not_vor, false},
        {"cut inside the fixed part", cut_in_fixed_part, conversion_outcome::load_error, load_outcome::truncated_header,
         false},
        {"too many patterns", tools::build_vor(many), conversion_outcome::load_error, load_outcome::too_many_patterns,
         false},
        {"does not fit", song_that_does_not_fit(), conversion_outcome::save_error, load_outcome::loaded, false},
    };
}

// What a program prints for the messages, standard output and standard
// error apart.
struct printed {
    std::string out, err;
};
// Each stream keeps the order in which its messages were delivered, but the order between the two
// streams is lost, as it is when a program's two outputs are captured apart.
printed as_printed(const std::vector<message>& messages) {
    printed p;
    for (const message& m : messages)
        (m.kind == message_kind::progress ? p.out : p.err) += format_message("vor2vop", m);
    return p;
}

// Runs in a scratch folder, so names are as a user types them, and the real
// program runs there too.
class Api : public ::testing::Test {
protected:
    // The old folder is read in the initializer list, before the body changes it. The current
    // folder belongs to the whole process, so a test that needs threads with folders of their own
    // must not rely on this fixture.
    Api() : previous_(fs::current_path()) { fs::current_path(dir_.path()); }
    // This body runs before the members are destroyed, so the process has already left the scratch
    // folder when dir_ goes.
    ~Api() override { fs::current_path(previous_); }

    // Checks just that the program ended by itself, neither by a signal nor by the time limit. The
    // exit code is left to the caller, because a refused source is expected to give 1.
    program_result run_program(const std::string& argument) const {
        testing::program_start start;
        start.args = {testing::program_path(), argument};
        start.folder = dir_.path().string();
        const program_result r = testing::run_to_end(start);
        EXPECT_TRUE(r.end.exited && !r.end.timed_out) << "signal " << r.end.signal;
        return r;
    }

    scratch_dir dir_;
    fs::path previous_;
};

// The program runs first and its texts and file become the reference for both calls. Each step
// begins without SONG.VOP, so the folder listing after it tells what that step itself created.
TEST_F(Api, ConvertFileAndConvertBytesSayAndWriteWhatTheProgramDoes) {
    for (const source_case& c : sources()) {
        SCOPED_TRACE(c.name);
        write_file("SONG.VOR", c.vor);
        const bool converts = c.outcome == conversion_outcome::converted;
        const std::vector<std::string> left =
            converts ? std::vector<std::string>{"SONG.VOP", "SONG.VOR"} : std::vector<std::string>{"SONG.VOR"};

        // The name is given without its extension; the messages must still equal those of
        // convert_file, which is given SONG.VOR in full.
        const program_result program = run_program("SONG");
        EXPECT_EQ(program.end.exit_code, converts ? 0 : 1);
        EXPECT_EQ(program.err.empty(), c.says_nothing_on_standard_error) << program.err;
        EXPECT_EQ(dir_.listing(), left);
        // Stays empty for a refused source, which is also what convert_bytes must then return in
        // vop, so one comparison serves both kinds of case.
        const bytes written = converts ? read_file("SONG.VOP") : bytes{};
        fs::remove("SONG.VOP");

        recording_console console;
        const conversion_result from_file = convert_file("SONG.VOR", "SONG.VOP", console);
        EXPECT_EQ(from_file.outcome, c.outcome);
        EXPECT_EQ(from_file.load, c.load);
        EXPECT_EQ(from_file.output_written, converts);
        EXPECT_EQ(console.out, program.out);
        EXPECT_EQ(console.err, program.err);
        EXPECT_EQ(dir_.listing(), left);
        if (converts) {
            EXPECT_EQ(read_file("SONG.VOP"), written);
        }
        // Removed again so that the last listing check can show that convert_bytes left nothing
        // but the source.
        fs::remove("SONG.VOP");

        message_log log;
        const bytes_conversion in_memory = convert_bytes(c.vor, "SONG.VOR", log);
        EXPECT_EQ(in_memory.result.outcome, c.outcome);
        EXPECT_EQ(in_memory.result.load, c.load);
        EXPECT_EQ(in_memory.result.output_written, converts);
        // The output name is expected for refused sources too, not just when there are bytes to
        // store under it.
        EXPECT_EQ(in_memory.output_name, "SONG.VOP");
        EXPECT_EQ(in_memory.vop, written);
        const printed p = as_printed(log.messages);
        EXPECT_EQ(p.out, program.out);
        EXPECT_EQ(p.err, program.err);
        EXPECT_EQ(dir_.listing(), std::vector<std::string>{"SONG.VOR"});
    }
}

// The output name is free: another folder and another extension change nothing in the bytes. The
// one name refused is that of the source.
TEST_F(Api, ConvertFileWritesWhereItIsToldAndNeverOverTheSource) {
    const bytes source = example_song();
    write_file("SONG.VOR", source);
    message_log ignored;
    const bytes expected = convert_bytes(source, "SONG.VOR", ignored).vop;

    fs::create_directory("out");
    recording_console console;
    EXPECT_TRUE(convert_file("SONG.VOR", "out/other.bin", console).converted());
    EXPECT_EQ(console.out, "Loading SONG.VOR... Saving out/other.bin... Done!\n");
    EXPECT_EQ(console.err, "");
    EXPECT_EQ(read_file("out/other.bin"), expected);

    recording_console refused;
    // The same file under another spelling, so comparing the two names as text would not find it.
    // The refusal comes after the source was loaded and before "Saving" is said, which the
    // expected output shows.
    const conversion_result same = convert_file("SONG.VOR", "./SONG.VOR", refused);
    EXPECT_EQ(same.outcome, conversion_outcome::save_error);
    EXPECT_FALSE(same.output_written);
    EXPECT_EQ(refused.out, "Loading SONG.VOR... ");
    EXPECT_EQ(refused.err, "vor2vop: ./SONG.VOR: refusing to overwrite the source with its own conversion\n");
    EXPECT_EQ(read_file("SONG.VOR"), source);
    EXPECT_EQ(dir_.listing(), (std::vector<std::string>{"SONG.VOR", "out"}));
}

TEST_F(Api, ConvertBytesTouchesNoFile) {
    // Names of files that exist, and of a folder that does not: the messages
    // use them, and nothing is opened, created or replaced.
    write_file("SONG.VOP", {'o', 'l', 'd'});
    for (const source_case& c : sources()) {
        // The second name lies in a folder that does not exist. A call that tried to open or
        // create anything there would fail, yet the outcome must be that of the plain name.
        for (const std::string name : {"SONG.VOR", "missing/SONG.VOR"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + name);
            message_log log;
            const bytes_conversion converted = convert_bytes(c.vor, name, log);
            EXPECT_EQ(converted.result.outcome, c.outcome);
            EXPECT_EQ(converted.output_name, output_name_for(name));
            EXPECT_EQ(fs::current_path(), dir_.path());
            EXPECT_EQ(dir_.listing(), std::vector<std::string>{"SONG.VOP"});
            EXPECT_EQ(read_file("SONG.VOP"), (bytes{'o', 'l', 'd'}));
        }
    }
}

// Passes every message on but refuses the progress text that begins with
// `refused`, as a standard output that fails there would.
class refusing_sink final : public message_sink {
public:
    explicit refusing_sink(std::string refused) : refused_(std::move(refused)) {}
    [[nodiscard]] bool deliver(const message& m) override {
        // Recorded before the answer is given, so the refused message itself counts among the
        // delivered ones.
        delivered.push_back(m);
        return m.kind != message_kind::progress || !m.text.starts_with(refused_);
    }
    std::vector<message> delivered;

private:
    std::string refused_;
};

TEST_F(Api, ASinkThatRefusesAProgressTextEndsTheRun) {
    // A source that gives a warning between "Loading" and "Saving".
    const bytes source = example_cut_in_sample();
    message_log full;
    const bytes expected = convert_bytes(source, "SONG.VOR", full).vop;
    // The counts in the table below rest on this order: with the warning in second place, refusing
    // "Saving" stops the run at message 3.
    ASSERT_EQ(full.messages.size(), 4u);  // Loading, the warning, Saving, Done!
    const bytes old_output = {'o', 'l', 'd'};
    // Refusing "Done!" comes too late to undo anything: the output is already in place, so
    // output_written is true while the outcome is still sink_error. The two earlier refusals must
    // leave the old file as it was.
    const struct {
        const char* refused;
        std::size_t delivered;  // messages up to and with the refused one
        bool written;
    } cases[] = {
        {"Loading", 1, false},
        {"Saving", 3, false},
        {"Done!", 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        write_file("SONG.VOR", source);
        write_file("SONG.VOP", old_output);
        refusing_sink to_file(c.refused);
        const conversion_result from_file = convert_file("SONG.VOR", "SONG.VOP", to_file);
        EXPECT_EQ(from_file.outcome, conversion_outcome::sink_error);
        EXPECT_EQ(from_file.output_written, c.written);
        EXPECT_EQ(to_file.delivered.size(), c.delivered);
        EXPECT_EQ(read_file("SONG.VOP"), c.written ? expected : old_output);
        EXPECT_EQ(dir_.listing(), (std::vector<std::string>{"SONG.VOP", "SONG.VOR"}));

        refusing_sink to_memory(c.refused);
        const bytes_conversion in_memory = convert_bytes(source, "SONG.VOR", to_memory);
        EXPECT_EQ(in_memory.result.outcome, conversion_outcome::sink_error);
        EXPECT_EQ(in_memory.result.output_written, c.written);
        EXPECT_EQ(to_memory.delivered.size(), c.delivered);
        EXPECT_EQ(in_memory.vop, c.written ? expected : bytes{});
        // What came before the refusal, as a sink that refuses nothing gets it.
        const std::vector<message> before(full.messages.begin(),
                                          full.messages.begin() + static_cast<long>(c.delivered));
        // The texts are joined stream by stream, so this compares what was said on each, not how
        // the two were interleaved.
        EXPECT_EQ(as_printed(to_file.delivered).out + as_printed(to_file.delivered).err,
                  as_printed(before).out + as_printed(before).err);
        EXPECT_EQ(as_printed(to_memory.delivered).out + as_printed(to_memory.delivered).err,
                  as_printed(before).out + as_printed(before).err);
    }
}

// Each source is first converted alone, then both are converted at once again and again, and every
// result must equal the one obtained alone. The paths are built from the scratch folders, so the
// current folder plays no part.
TEST(ApiConcurrently, TwoConversionsAtOnceGiveWhatEachGivesAlone) {
    const bytes inputs[2] = {example_song(), tools::build_vor(tools::largest_song())};
    struct outcome {
        bytes from_memory, from_file;
        std::string messages;
        bool operator==(const outcome&) const = default;
    };
    // A folder for each source, so the two threads share no file name and a difference can come
    // from shared state in the library alone.
    scratch_dir folders[2];
    for (std::size_t i = 0; i < 2; ++i) write_file(folders[i].file("SONG.VOR"), inputs[i]);
    // Runs on both threads. It reads inputs and folders, and what it changes is local to the call
    // or lies in the folder of source i.
    const auto convert = [&](std::size_t i) {
        message_log log;
        outcome o;
        o.from_memory = convert_bytes(inputs[i], "SONG.VOR", log).vop;
        // Returning here leaves from_file empty. That fails the check on the runs made alone, and
        // makes a later run differ from them.
        if (!convert_file(folders[i].file("SONG.VOR"), folders[i].file("SONG.VOP"), log).converted()) return o;
        o.from_file = read_file(folders[i].file("SONG.VOP"));
        o.messages = as_printed(log.messages).out + as_printed(log.messages).err;
        return o;
    };
    const outcome alone[2] = {convert(0), convert(1)};
    for (const outcome& o : alone) ASSERT_TRUE(!o.from_file.empty() && o.from_memory == o.from_file);
    // If both sources gave the same bytes, results swapped between the threads would go unnoticed.
    ASSERT_NE(alone[0].from_memory, alone[1].from_memory);

    constexpr int rounds = 20;
    std::vector<outcome> together[2];
    {
        // Each thread appends to its own vector. The enclosing block ends both jthread objects,
        // which joins them, so the vectors are complete before they are read below.
        std::jthread first([&] {
            for (int r = 0; r < rounds; ++r) together[0].push_back(convert(0));
        });
        std::jthread second([&] {
            for (int r = 0; r < rounds; ++r) together[1].push_back(convert(1));
        });
    }
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(together[i].size(), std::size_t{rounds});
        for (const outcome& o : together[i]) EXPECT_TRUE(o == alone[i]) << "source " << i;
    }
}

}  // namespace
}  // namespace vor2vop
