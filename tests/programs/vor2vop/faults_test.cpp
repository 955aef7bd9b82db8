// Faults during a whole run: memory running out at each kind of buffer, a
// folder, a source or an earlier output that the user may not use, and the source changing
// between the two passes of the reader. Every case ends with exit 1 and the
// exact standard output, leaves no temporary file, and leaves an existing
// output byte for byte as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <functional>

#include "programs/vor2vop/conversion.hpp"
#include "test_support.hpp"
#include "vop/save_song.hpp"
#include "vor/load_song.hpp"
#include "vor/read_samples.hpp"
#include "vor_builder.hpp"

namespace vor2vop {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::read_file;
using testing::recording_console;
using testing::run_result;
using testing::scratch_dir;
using testing::write_file;

run_result run(const std::string& argument) { return testing::run_program(run_conversion, "vor2vop", {argument}); }

const std::vector<std::uint8_t> old_output = {'o', 'l', 'd', ' ', 'V', 'O', 'P'};

// In a scratch folder holding SONG.VOR (three patterns; samples in slots 1
// and 5 of 300 and 1234 bytes) and an earlier SONG.VOP.
class Faults : public ::testing::Test {
protected:
    Faults() : previous_(fs::current_path()) {
        fs::current_path(dir_.path());
        tools::vor_source source;
        source.patterns.assign(3, tools::empty_source_pattern());
        tools::set_source_cell(source.patterns[2], 0, 0, tools::source_cell(0x40, 1, 65, 0, 0));
        source.instruments[0].sample.assign(300, 0x11);
        source.instruments[4].sample.assign(1234, 0x22);
        source_ = tools::build_vor(source);
        write_file("SONG.VOR", source_);
        write_file("SONG.VOP", old_output);
    }
    ~Faults() override { fs::current_path(previous_); }

    // Nothing but the source and the untouched earlier output.
    void expect_nothing_written(const std::string& name = "") const {
        EXPECT_EQ(dir_.listing(), (std::vector<std::string>{"SONG.VOP", "SONG.VOR"})) << name;
        EXPECT_EQ(read_file(dir_.file("SONG.VOP")), old_output) << name;
    }

#if !defined(_WIN32)
    // So that the user of as_ordinary_user owns the source and may chmod it.
    static void give_source_to_ordinary_user() {
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown("SONG.VOR", testing::ordinary_user_id, testing::ordinary_user_id), 0);
        }
    }
#endif

    scratch_dir dir_;
    fs::path previous_;
    std::vector<std::uint8_t> source_;
};

TEST_F(Faults, MemoryRunningOutAtAnyBufferEndsTheRunWithNothingWritten) {
    // Allocation 0 is the packing buffer, 1 to 3 the patterns, 4 and 5 the
    // samples. Each case runs the reader alone too, its packing buffer taken
    // outside the failing allocations.
    const struct {
        int failing;
        std::string message, diagnostic;
    } cases[] = {
        {0, "", "SONG.VOR: out of memory for the packing buffer"},
        {1, "Out of memory while loading pattern 0. (66)", "SONG.VOR: out of memory while storing pattern 0"},
        {3, "Out of memory while loading pattern 2. (69)", "SONG.VOR: out of memory while storing pattern 2"},
        {4, "Out of memory while loading sample 1. (300)", "SONG.VOR: out of memory while storing sample 1"},
        {5, "Out of memory while loading sample 5. (1234)", "SONG.VOR: out of memory while storing sample 5"},
    };
    for (const auto& c : cases) {
        if (c.failing > 0) {
            auto s = testing::fresh_song();
            const auto workspace = testing::fresh_workspace();
            recording_console console;
            testing::fault_scope faults;
            faults.fail_allocations_from(c.failing - 1);
            EXPECT_EQ(load_song(*s, *workspace, input::file("SONG.VOR"), console), load_outcome::failed) << c.message;
            EXPECT_EQ(console.out, c.message);
            EXPECT_EQ(console.err, "vor2vop: " + c.diagnostic + "\n");
        }
        testing::fault_scope faults;
        faults.fail_allocations_from(c.failing);
        const run_result r = run("SONG");
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_EQ(r.out, c.failing == 0 ? "" : "Loading SONG.VOR... " + c.message);
        EXPECT_EQ(r.err, "vor2vop: " + c.diagnostic + "\n");
        expect_nothing_written(c.message);
    }
}

TEST_F(Faults, AFolderSourceOrOutputTheUserMayNotUseIsRefusedAndNothingChanges) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no POSIX permissions or other users to run as (a read-only output is tested in "
                    "windows_programs_test)";
#else
    const struct {
        const char* name;
        std::function<void()> deny;
        std::string out, err;
        bool earlier_output;
    } cases[] = {
        {"folder not writable", [] { fs::permissions(".", static_cast<fs::perms>(0555)); },
         "Loading SONG.VOR... Saving SONG.VOP... ", "vor2vop: SONG.VOP: cannot create: Permission denied\n", true},
        {"folder not writable, no earlier output",
         [] {
             fs::remove("SONG.VOP");
             fs::permissions(".", static_cast<fs::perms>(0555));
         },
         "Loading SONG.VOR... Saving SONG.VOP... ", "vor2vop: SONG.VOP: cannot create: Permission denied\n", false},
        {"source unreadable", [] { fs::permissions("SONG.VOR", fs::perms::none); }, "Loading SONG.VOR... ",
         "vor2vop: SONG.VOR: cannot open: Permission denied\n", true},
        // In a folder where anyone may create and rename: a read-only output
        // is still not replaced.
        {"earlier output read-only",
         [] {
             fs::permissions("SONG.VOP", static_cast<fs::perms>(0444));
             fs::permissions(".", fs::perms::all);
         },
         "Loading SONG.VOR... Saving SONG.VOP... ", "vor2vop: SONG.VOP: cannot write: Permission denied\n", true},
    };
    for (const auto& c : cases) {
        write_file("SONG.VOP", old_output);
        // The earlier output itself may be written; only what the case denies is not.
        fs::permissions("SONG.VOP", static_cast<fs::perms>(0666));
        give_source_to_ordinary_user();
        c.deny();
        const int status = testing::as_ordinary_user([&] {
            const run_result r = run("SONG");
            return r.status == 1 && r.out == c.out && r.err == c.err ? 0 : 1;
        });
        // The scratch folder's own mode again: others may look in but not write.
        fs::permissions(".", static_cast<fs::perms>(0755));
        fs::permissions("SONG.VOR", fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(status, 0) << c.name;
        if (c.earlier_output) {
            expect_nothing_written(c.name);
        } else {
            EXPECT_EQ(dir_.listing(), std::vector<std::string>{"SONG.VOR"}) << c.name;
        }
    }
#endif
}

// The reader's two passes called one after the other, with the file changed
// between them: the sample pass reads only the very file the first pass read.
class SourceChangedBetweenPasses : public Faults {
protected:
    // The first pass on SONG.VOR, then change(), then the sample pass; what
    // the sample pass returned and said.
    static std::pair<load_outcome, std::string> sample_pass_after(const std::function<void()>& change, song& s) {
        recording_console console;
        file_identity first;
        EXPECT_EQ(read_sequential_pass(s, *testing::fresh_workspace(), input::file("SONG.VOR"), console, first),
                  load_outcome::loaded)
            << console.err;
        change();
        const load_outcome result = read_samples(s, input::file("SONG.VOR"), first, console);
        EXPECT_EQ(console.out, "");
        return {result, console.err};
    }
};

TEST_F(SourceChangedBetweenPasses, AGoneOrNonRegularSourceFailsTheLoadWithoutWaiting) {
    const struct {
        const char* name;
        std::function<void()> change;
        std::string diagnostic;
    } cases[] = {
        {"removed", [] { fs::remove("SONG.VOR"); },
         "vor2vop: SONG.VOR: cannot open again for the samples: " + testing::missing_file_text() + "\n"},
        {"a folder",
         [] {
             fs::remove("SONG.VOR");
             fs::create_directory("SONG.VOR");
         },
         "vor2vop: SONG.VOR: not a regular file\n"},
#if !defined(_WIN32)  // Windows has no FIFOs
        // Without a writer, opening a FIFO would wait for one for ever.
        {"a FIFO",
         [] {
             fs::remove("SONG.VOR");
             ASSERT_EQ(::mkfifo("SONG.VOR", 0644), 0);
         },
         "vor2vop: SONG.VOR: not a regular file\n"},
#endif
    };
    for (const auto& c : cases) {
        write_file("SONG.VOR", source_);
#if defined(_WIN32)
        // No fork: the pass runs here, and nothing it opens can block.
        auto s = testing::fresh_song();
        const auto [result, diagnostic] = sample_pass_after(c.change, *s);
        EXPECT_EQ(result, load_outcome::failed) << c.name;
        EXPECT_EQ(diagnostic, c.diagnostic) << c.name;
#else
        // In a child, so that a pass that blocks fails at the deadline.
        const testing::child_end end = testing::run_in_child([&] {
            auto s = testing::fresh_song();
            const auto [result, diagnostic] = sample_pass_after(c.change, *s);
            return result == load_outcome::failed && diagnostic == c.diagnostic && !::testing::Test::HasFailure() ? 0
                                                                                                                  : 1;
        });
        EXPECT_TRUE(end.exited && end.exit_code == 0) << c.name << (end.timed_out ? ": blocked" : "");
#endif
        fs::remove_all("SONG.VOR");
    }
}

TEST_F(SourceChangedBetweenPasses, ASourceMadeUnreadableFailsTheLoad) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no POSIX permissions or other users to run as";
#else
    give_source_to_ordinary_user();
    fs::permissions(dir_.path(), fs::perms::all);  // so that the ordinary user may reach the file
    const int status = testing::as_ordinary_user([] {
        auto s = testing::fresh_song();
        const auto [result, diagnostic] = sample_pass_after([] { fs::permissions("SONG.VOR", fs::perms::none); }, *s);
        return result == load_outcome::failed &&
                       diagnostic == "vor2vop: SONG.VOR: cannot open again for the samples: Permission denied\n"
                   ? 0
                   : 1;
    });
    EXPECT_EQ(status, 0);
    fs::permissions("SONG.VOR", fs::perms::owner_read | fs::perms::owner_write);
#endif
}

TEST_F(SourceChangedBetweenPasses, ASourceReplacedOrChangedInPlaceFailsTheLoad) {
    tools::vor_source other;
    other.patterns.assign(3, tools::empty_source_pattern());
    other.instruments[0].sample.assign(300, 0x77);
    other.instruments[4].sample.assign(1234, 0x66);
    const std::vector<std::uint8_t> other_song = tools::build_vor(other);
    ASSERT_EQ(other_song.size(), source_.size());
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        // Another valid song of the same length renamed over the source.
        {"renamed over",
         [&] {
             write_file("OTHER.VOR", other_song);
             fs::rename("OTHER.VOR", "SONG.VOR");
         }},
        {"cut short in place", [] { fs::resize_file("SONG.VOR", 1168 + 3 * 1024); }},
        {"grown in place", [&] { fs::resize_file("SONG.VOR", source_.size() + 16); }},
    };
    for (const auto& c : cases) {
        write_file("SONG.VOR", source_);
        auto s = testing::fresh_song();
        const auto [result, diagnostic] = sample_pass_after(c.change, *s);
        EXPECT_EQ(result, load_outcome::failed) << c.name;
        EXPECT_EQ(diagnostic, "vor2vop: SONG.VOR: changed while it was being read\n") << c.name;
        for (const auto& sample : s->sample_data) EXPECT_FALSE(sample) << c.name;
    }
}

}  // namespace
}  // namespace vor2vop
