/*
 * Runs save_song against real files in scratch directories and judges each save from outside: the
 * returned status, the exact console text, the bytes left at the path and the directory's listing.
 * Failures come either from faults installed through set_output_fault, which stay in force until
 * replaced, or from real obstacles such as a missing directory or a read-only file. Successful
 * saves are checked for the permissions of the result.
 */
#include "writer/output_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "test_support.hpp"
#include "writer/save_song.hpp"

namespace vor2vop {
namespace {

using testing::as_ordinary_user;
using testing::read_file;
using testing::recording_console;
using testing::scratch_dir;
using testing::write_file;

// The instrument's length and the sample's allocation both say 200 bytes and must change together.
// Every order entry is set to no_pattern, so the song needs no pattern data.
std::unique_ptr<song> small_song() {
    auto s = std::make_unique<song>();
    for (auto& entry : s->orders) entry.pattern = no_pattern;
    s->instruments[0].type = 1;
    s->instruments[0].length = 200;
    s->sample_data[0] = alloc_paragraphs(200);
    return s;
}

// Scopes don't nest: the destructor installs a default output_fault rather than the one that was
// active before.
class fault_scope {
public:
    explicit fault_scope(const output_fault& fault) { set_output_fault(fault); }
    ~fault_scope() { set_output_fault(output_fault{}); }
};

TEST(OutputFile, AFailureAtAnyStepLeavesTheOldFileAndNoTemporary) {
    output_fault create, early_write, late_write, close, rename;
    create.fail_create = true;
    early_write.fail_write_after_bytes = 0;
    // Lets 300 bytes through first, so this failure comes with part of the output already written.
    // The number must stay below the saved song's size, or the fault would not be reached.
    late_write.fail_write_after_bytes = 300;
    close.fail_close = true;
    rename.fail_rename = true;
    const struct {
        const char* name;
        output_fault fault;
        const char* message;
    } cases[] = {
        {"create", create, "cannot create: Permission denied"},
        {"first write", early_write, "write error: No space left on device"},
        {"later write", late_write, "write error: No space left on device"},
        {"close", close, "write error: Input/output error"},
        {"rename", rename, "cannot rename the finished file: Input/output error"},
    };
    const auto s = small_song();
    for (const auto& c : cases) {
        scratch_dir dir;
        const std::string path = dir.file("OLD.VOP");
        const std::vector<std::uint8_t> old_bytes = {'o', 'l', 'd'};
        write_file(path, old_bytes);
        recording_console console;
        {
            fault_scope scope(c.fault);
            EXPECT_EQ(save_song(*s, path, console), save_failed) << c.name;
        }
        EXPECT_EQ(console.err, path + ": " + c.message + "\n") << c.name;
        EXPECT_EQ(read_file(path), old_bytes) << c.name;
        // Comparing the whole listing catches a leftover temporary whatever its name.
        EXPECT_EQ(dir.listing(), std::vector<std::string>{"OLD.VOP"}) << c.name;
    }
}

TEST(OutputFile, CreationFailuresNameTheSystemError) {
    scratch_dir dir;
    std::filesystem::create_directory(dir.file("TAKEN.VOP"));
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {dir.file("missing/OUT.VOP"), "cannot create: No such file or directory"},
        {dir.file("TAKEN.VOP"), "cannot create: Is a directory"},
    };
    const auto s = small_song();
    for (const auto& c : cases) {
        recording_console console;
        EXPECT_EQ(save_song(*s, c.path, console), save_failed) << c.path;
        EXPECT_EQ(console.err, c.path + ": " + c.message + "\n");
    }
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"TAKEN.VOP"});
}

TEST(OutputFile, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirMode) {
    scratch_dir dir;
    const auto s = small_song();
    recording_console console;
    // The mask is process-wide. Fixing it at 022 takes write permission from group and others,
    // giving the 0644 expected below whatever mask the tests started under.
    const mode_t old_mask = ::umask(022);
    ASSERT_EQ(save_song(*s, dir.file("NEW.VOP"), console), save_ok);
    ::umask(old_mask);
    EXPECT_EQ(std::filesystem::status(dir.file("NEW.VOP")).permissions(),
              static_cast<std::filesystem::perms>(0644));

    write_file(dir.file("KEPT.VOP"), {1});
    std::filesystem::permissions(dir.file("KEPT.VOP"), static_cast<std::filesystem::perms>(0620));
    ASSERT_EQ(save_song(*s, dir.file("KEPT.VOP"), console), save_ok);
    EXPECT_EQ(std::filesystem::status(dir.file("KEPT.VOP")).permissions(),
              static_cast<std::filesystem::perms>(0620));
    // Shows that the one-byte file really was replaced; an untouched file would also have kept its
    // mode.
    EXPECT_GT(std::filesystem::file_size(dir.file("KEPT.VOP")), 1u);
}

TEST(OutputFile, AReadOnlyExistingOutputIsNotReplaced) {
    scratch_dir dir;
    // Opens the directory to the ordinary user, so that the refusal comes from the file's own
    // mode.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    const std::string path = dir.file("LOCKED.VOP");
    write_file(path, {'k', 'e', 'e', 'p'});
    // On POSIX a rename needs write permission on the directory, not on the file it replaces, so
    // 0444 alone would not stop a replacement by rename.
    std::filesystem::permissions(path, static_cast<std::filesystem::perms>(0444));
    const auto s = small_song();
    // Root bypasses permission bits, so the save has to run as an ordinary user. The callback
    // hands its verdict back as a status, 0 for the expected refusal, which is checked outside.
    const int status = as_ordinary_user([&] {
        recording_console console;
        const bool refused = save_song(*s, path, console) == save_failed &&
                             console.err == path + ": cannot write: Permission denied\n";
        return refused ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_file(path), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"LOCKED.VOP"});
}

}  // namespace
}  // namespace vor2vop
