/*
 * Calls the converter's entry point inside the test process on real files and checks the exit
 * status, the exact text of both output streams and what is left in the folder. The fixture makes
 * a fresh scratch folder the working directory, which is state of the whole process, so the
 * relative names in a test resolve there until the destructor restores the old one. Tests build a
 * source in memory, write it, run the conversion, and then compare files byte for byte.
 */
#include "programs/vor2vop/conversion.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "test_support.hpp"
#include "vor2vop/convert.hpp"
#include "vor_builder.hpp"

namespace vor2vop {
namespace {

using testing::read_file;
using testing::run_result;
using testing::scratch_dir;
using testing::write_file;

run_result run(std::vector<std::string> args) {
    return testing::run_program(run_conversion, "vor2vop", std::move(args));
}

// Runs in the scratch folder, so names are as a user types them.
class Conversion : public ::testing::Test {
protected:
    // Members are initialised before the body runs, so previous_ holds the old folder by the time
    // the directory changes.
    Conversion() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(dir_.path()); }
    // Runs before dir_ is destroyed, so the process has already left the scratch folder when its
    // object goes.
    ~Conversion() override { std::filesystem::current_path(previous_); }

    static std::vector<std::uint8_t> small_song() {
        tools::vor_source source;
        source.patterns.assign(2, tools::empty_source_pattern());
        tools::set_source_cell(source.patterns[0], 0, 0, tools::source_cell(0x40, 1, 65, 0, 0));
        source.instruments[0].sample.assign(100, 0x80);
        source.orders[0] = 0;
        source.orders[1] = 1;
        return tools::build_vor(source);
    }

    scratch_dir dir_;
    std::filesystem::path previous_;
};

// The command line's options and further arguments: command_line_test.cpp.
TEST_F(Conversion, ConvertsOnTheOneLineOfProgressAndAgainToTheSameBytes) {
    const std::vector<std::uint8_t> source = small_song();
    write_file("SONG.VOR", source);
    const run_result r = run({"SONG"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Loading SONG.VOR... Saving SONG.VOP... Done!\n");
    EXPECT_EQ(r.err, "");
    // The listing must match exactly, so a leftover temporary file fails here too.
    EXPECT_EQ(dir_.listing(), (std::vector<std::string>{"SONG.VOP", "SONG.VOR"}));
    EXPECT_EQ(read_file("SONG.VOR"), source);

    const std::vector<std::uint8_t> first = read_file("SONG.VOP");
    // The song has a single sample, expected unchanged as the last 100 bytes of the output.
    EXPECT_EQ(std::vector<std::uint8_t>(first.end() - 100, first.end()), std::vector<std::uint8_t>(100, 0x80));
    EXPECT_EQ(std::string(first.begin() + 60, first.begin() + 64), "BOLK");
    // Converting again replaces the output with the same bytes.
    EXPECT_EQ(run({"SONG.VOR"}).status, 0);
    EXPECT_EQ(read_file("SONG.VOP"), first);
}

TEST_F(Conversion, AFailedLoadPrintsOnlyTheLoadingMessageAndWritesNothing) {
    std::vector<std::uint8_t> not_vor = small_song();
    // Only the type byte changes; the version byte stays 2, hence "type byte 1, version byte 2" in
    // the expected message.
    not_vor[29] = 1;
    write_file("BAD.VOR", not_vor);
    write_file("BAD.VOP", {'o', 'l', 'd'});
    const struct {
        std::string argument, out, err;
    } cases[] = {
        {"MISSING", "Loading MISSING.VOR... ",
         "vor2vop: MISSING.VOR: cannot open: " + testing::missing_file_text() + "\n"},
        {"BAD", "Loading BAD.VOR... ",
         "vor2vop: BAD.VOR: not a VOR song: type byte 1, version byte 2 (both must be 2)\n"},
    };
    for (const auto& c : cases) {
        const run_result r = run({c.argument});
        EXPECT_EQ(r.status, 1) << c.argument;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
    EXPECT_EQ(read_file("BAD.VOP"), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(dir_.listing(), (std::vector<std::string>{"BAD.VOP", "BAD.VOR"}));
}

TEST_F(Conversion, RefusesToOverwriteTheSource) {
#if defined(_WIN32)
    GTEST_SKIP() << "symbolic links need a privilege on Windows, and wine makes none";
#endif
    const std::vector<std::uint8_t> source = small_song();
    write_file("X.VOP", source);  // a VOR song that carries the output's name
    write_file("Y.VOR", source);
    // The target is relative to the link's own folder, so Y.VOP leads to Y.VOR beside it.
    std::filesystem::create_symlink("Y.VOR", "Y.VOP");
    write_file("Z.VOR", source);
    // Both names now belong to one file, with no link to follow, so comparing names or resolving
    // links would not reveal it.
    std::filesystem::create_hard_link("Z.VOR", "Z.VOP");
    for (const std::string name : {"X.VOP", "Y.VOR", "Z.VOR"}) {
        const run_result r = run({name});
        EXPECT_EQ(r.status, 1) << name;
        // No "Saving" appears: the refusal comes before that message.
        EXPECT_EQ(r.out, "Loading " + name + "... ");
        EXPECT_EQ(r.err,
                  "vor2vop: " + output_name_for(name) + ": refusing to overwrite the source with its own conversion\n");
    }
    EXPECT_EQ(read_file("X.VOP"), source);
    EXPECT_EQ(read_file("Y.VOR"), source);
    EXPECT_EQ(read_file("Z.VOR"), source);
    // is_symlink looks at the link itself, so this fails if the link was replaced by a regular
    // file.
    EXPECT_TRUE(std::filesystem::is_symlink("Y.VOP"));
}

TEST_F(Conversion, FindsTheSourceInADottedFolderAndWritesBesideIt) {
    std::filesystem::create_directory("songs.d");
    write_file("songs.d/intro.VOR", small_song());
    // The only dot belongs to the folder, so it must not count as an extension: .VOR still has to
    // be added.
    const run_result r = run({"songs.d/intro"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Loading songs.d/intro.VOR... Saving songs.d/intro.VOP... Done!\n");
    EXPECT_TRUE(std::filesystem::exists("songs.d/intro.VOP"));
}

TEST_F(Conversion, AFailedSaveStopsBeforeDone) {
    write_file("SONG.VOR", small_song());
    // A folder holding the output's name makes the save fail without relying on permissions.
    std::filesystem::create_directory("SONG.VOP");
    const run_result r = run({"SONG"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Loading SONG.VOR... Saving SONG.VOP... ");
    EXPECT_EQ(r.err, "vor2vop: SONG.VOP: cannot create: " + testing::folder_in_the_way_text() + "\n");
}

}  // namespace
}  // namespace vor2vop
