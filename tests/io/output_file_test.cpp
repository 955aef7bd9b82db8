/*
 * Exercises the output file that is written aside and given its final name only on commit, both
 * through a whole save of a song and by calling create, write and commit directly. The direct
 * calls let a test step in between them, to rename the folder, put a file in the way or send a
 * signal. Most tests then compare the folder's listing and the bytes under the final name, so that
 * a stray temporary or a half-replaced output shows. Parameterized tests run once for each kind of
 * temporary, with faults_ forcing the named kind.
 */
#include "io/output_file.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <linux/fs.h>
#include <signal.h>
#endif

#include "io/system_error_text.hpp"
#include "song/paragraph_alloc.hpp"
#include "test_support.hpp"
#include "vop/save_song.hpp"
#include "vor2vop/convert.hpp"

namespace vor2vop {
namespace {

using testing::read_file;
using testing::recording_console;
using testing::scratch_dir;
using testing::write_file;

#if defined(_WIN32)
// The code expected when a final name is refused because it is taken; error() holds the platform's
// own error number.
constexpr int exists_error = ERROR_FILE_EXISTS;
#else
constexpr int exists_error = EEXIST;
#endif

// Every order is set to no_pattern, so the song needs no pattern data. The one instrument's length
// and its sample buffer are both 200 bytes and have to stay in step, or a save would read past the
// buffer.
std::unique_ptr<song> small_song() {
    auto s = std::make_unique<song>();
    for (auto& entry : s->orders) entry.pattern = no_pattern;
    s->instruments[0].type = 1;
    s->instruments[0].length = 200;
    s->sample_data[0] = alloc_paragraphs(200);
    return s;
}

// Each test runs twice: with the file unnamed until it is complete, as on
// this machine's file systems, and under a named temporary, as where the
// folder's file system has no unnamed files.
enum class temporary_kind { unnamed, named };

// SetUp settles the kind of temporary before the test body runs; a skip there keeps the body from
// running at all.
class OutputFile : public ::testing::TestWithParam<temporary_kind> {
protected:
    void SetUp() override {
        // The fault has to be in place before the first create, which is where the kind of
        // temporary is decided.
        if (GetParam() == temporary_kind::named) faults_.refuse_unnamed_files();
#if defined(_WIN32)
        if (GetParam() == temporary_kind::unnamed)
            GTEST_SKIP() << "Windows has no unnamed files: every temporary has a name";
#endif
        if (GetParam() == temporary_kind::unnamed && !VOR2VOP_LINUX_EXTRAS) {
            GTEST_SKIP() << "built without Linux's extras: every temporary has a name";
        }
    }
    // Held by the fixture so that it covers the whole test, and protected so that a test can add a
    // fault of its own, such as fail_close.
    testing::fault_scope faults_;
};

// Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
// underscores.
std::string kind_name(const ::testing::TestParamInfo<temporary_kind>& info) {
    return info.param == temporary_kind::unnamed ? "Unnamed" : "Named";
}

// In a folder holding an earlier OLD.VOP, a save that fails after its
// file exists: the close, the rename, or the removal of the temporary.
class OutputFileFailing : public OutputFile {
protected:
    // The body runs after all members are initialized, so path_ and old_bytes_ are ready here
    // although they are declared further down.
    OutputFileFailing() { write_file(path_, old_bytes_); }

    scratch_dir dir_;
    // Built from dir_, so it has to be declared after it: members are initialized in the order of
    // their declaration.
    const std::string path_ = dir_.file("OLD.VOP");
    const std::vector<std::uint8_t> old_bytes_ = {'o', 'l', 'd'};
};

TEST_P(OutputFileFailing, AFailedCloseOrRenameRemovesTheTemporaryAndKeepsTheOldFile) {
    const auto s = small_song();
    {
        // A close that reports a failed write: the seam chooses the error
        // code, so only the operation named is checked.
        faults_.fail_close();
        recording_console console;
        EXPECT_FALSE(testing::save_to_file(*s, path_, console));
        EXPECT_THAT(console.err, ::testing::StartsWith("vor2vop: " + path_ + ": write error: "));
        // One line means that only the write error was reported, with no second message about a
        // temporary that could not be removed.
        EXPECT_EQ(std::ranges::count(console.err, '\n'), 1);
    }
    EXPECT_EQ(read_file(path_), old_bytes_);
    EXPECT_EQ(dir_.listing(), std::vector<std::string>{"OLD.VOP"});
}

TEST_P(OutputFile, ANameOneBytePastTheFileSystemsLimitIsRefusedBeforeAnythingIsWritten) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no pathconf to ask a folder's limit on names";
#else
    scratch_dir dir;
    const auto s = small_song();
    // The limit belongs to the file system, so it is asked for rather than assumed.
    const long longest = ::pathconf(dir.path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(longest, 4);
    // With a limit of 255 this is 251 letters and ".VOP", exactly 255 bytes; the N put before it
    // below makes 256.
    const std::string longest_name = std::string(static_cast<std::size_t>(longest) - 4, 'N') + ".VOP";
    const std::string too_long = dir.file("N" + longest_name);
    recording_console console;
    EXPECT_FALSE(testing::save_to_file(*s, too_long, console));
    EXPECT_EQ(console.err, "vor2vop: " + too_long + ": cannot create: File name too long\n");
    // Neither the output nor a temporary was made, which also leaves the folder clear for the save
    // that fits.
    EXPECT_TRUE(dir.listing().empty());
    // One byte less fits.
    EXPECT_TRUE(testing::save_to_file(*s, dir.file(longest_name), console)) << console.err;
    EXPECT_EQ(dir.listing(), std::vector<std::string>{longest_name});
#endif
}

// Folders nested under `top` until the path of the innermost is exactly
// `length` characters long; returns that path.
std::string folder_of_length(const std::filesystem::path& top, std::size_t length) {
    // The top must not already be longer than the length asked for: the loop would not run and the
    // path would come back too long.
    std::string path = top.string();
    // From a top of 20 characters to a length of 4,080, twenty components of 200 take 4,020 with
    // their slashes, and a last one of 39 with its slash fills the remaining 40.
    while (path.size() < length) {
        const std::size_t left = length - path.size() - 1;  // after the '/'
        // No component of 1 character at the end, so each stays in 2..200.
        const std::size_t part = left > 200 ? std::min<std::size_t>(left - 2, 200) : left;
        path += "/" + std::string(part, 'd');
        // create_directory makes one level only, so each folder has to exist before the next is
        // put inside it.
        std::filesystem::create_directory(path);
    }
    return path;
}

TEST_P(OutputFile, AnOutputPathNearTheLimitIsWrittenThoughTheTemporarysPathWouldBeTooLong) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no POSIX limit of 4,096 on a path (its own old limit of 260 is tested in "
                    "windows_programs_test)";
#endif
    scratch_dir dir;
    const auto s = small_song();
    // 4,086 characters: as long as a path may be is 4,095, and the temporary
    // beside it would be 4,096.
    const std::string folder = folder_of_length(dir.path(), 4080);
    // The slash and the five characters of S.VOP bring 4,080 to 4,086. A temporary's name has 15,
    // ".vor2vop-" and six more, which with its slash would make 4,096.
    const std::string output = folder + "/S.VOP";
    ASSERT_EQ(output.size(), 4086u);
    recording_console console;
    ASSERT_TRUE(testing::save_to_file(*s, output, console)) << console.err;
    EXPECT_EQ(console.err, "");
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().filename(), "S.VOP");
        ++entries;
    }
    // Together with the name checked in the loop, this shows that the output is there and no
    // temporary is beside it.
    EXPECT_EQ(entries, 1);
}

// What a folder holds, sorted.
std::vector<std::string> listing_of(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no set order, and the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_P(OutputFile, AFolderRenamedWhileTheOutputIsPendingGetsTheOutput) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows refuses to rename a folder that holds an open file";
#endif
    scratch_dir dir;
    const auto s = small_song();
    std::filesystem::create_directory(dir.file("sub"));
    write_file(dir.file("sub/OUT.VOP"), {'o', 'l', 'd'});
    // A plain save in another folder gives the bytes to write and to expect, so the steps below
    // can drive output_file by hand with real content.
    const std::vector<std::uint8_t> expected = [&] {
        scratch_dir elsewhere;
        recording_console console;
        EXPECT_TRUE(testing::save_to_file(*s, elsewhere.file("OUT.VOP"), console));
        return read_file(elsewhere.file("OUT.VOP"));
    }();
    output_file file;
    ASSERT_TRUE(file.create(dir.file("sub/OUT.VOP"))) << file.error();
    // From here on the path given to create leads nowhere. The commit can succeed only by working
    // relative to the folder it opened, not by looking up that path again.
    std::filesystem::rename(dir.file("sub"), dir.file("sub2"));
    const std::span<const std::uint8_t> whole(expected);
    // write takes a list of ranges; this is a list of one.
    ASSERT_TRUE(file.write({&whole, 1}));
    ASSERT_TRUE(file.commit()) << file.failed_action() << ": " << file.error();
    // No second "sub" may appear: the output belongs in the renamed folder, not in a new one under
    // the old name.
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"sub2"});
    EXPECT_EQ(listing_of(dir.file("sub2")), std::vector<std::string>{"OUT.VOP"});
    EXPECT_EQ(read_file(dir.file("sub2/OUT.VOP")), expected);
}

TEST_P(OutputFile, ASignalAfterTheFolderMovedLeavesOnlyTheOldOutput) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no POSIX signals or fork, and refuses to rename a folder that holds an open file";
#else
    scratch_dir dir;
    std::filesystem::create_directory(dir.file("sub"));
    write_file(dir.file("sub/OUT.VOP"), {'o', 'l', 'd'});
    // The child uses ready to say that its file is open and partly written. Nothing is sent
    // through go: the child only blocks reading it, and since it holds a write end itself, it sees
    // no end of file either.
    int ready[2];
    int go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves by _exit alone, so it neither returns into the test runner nor runs
    // destructors that would delete the parent's scratch folder. Its status tells what happened: 1
    // the setup failed, 2 the read returned, 3 the handler ran.
    if (child == 0) {
        // As the program's handler does: remove what is open, then end.
        ::signal(SIGINT, [](int) {
            remove_open_temporaries();
            ::_exit(3);
        });
        // Created after the handler is installed, so there is no moment when the file is open and
        // SIGINT would end the child without cleaning up.
        output_file file;
        if (!file.create(dir.file("sub/OUT.VOP"))) ::_exit(1);
        const std::uint8_t some[100] = {};
        const std::span<const std::uint8_t> part(some);
        // Written but not committed: the old output must still be in place when the signal comes.
        file.write({&part, 1});
        char byte = 'r';
        // Sent only after the write, so the parent does not look at the folder, or move it, too
        // early.
        if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
        static_cast<void>(::read(go[0], &byte, 1));  // the signal comes meanwhile
        ::_exit(2);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    // A named temporary beside the old output, or nothing new at all.
    EXPECT_EQ(listing_of(dir.file("sub")).size(), GetParam() == temporary_kind::named ? 2u : 1u);
    // The move comes before the signal, so the handler has to find the temporary in a folder whose
    // path has changed since create.
    std::filesystem::rename(dir.file("sub"), dir.file("sub2"));
    ::kill(child, SIGINT);
    const testing::child_end end = testing::wait_with_deadline(child);
    for (const int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
    // Status 3 shows that the handler itself ended the child after removing the temporary; a child
    // killed by SIGINT would not have exited.
    EXPECT_TRUE(end.exited && end.exit_code == 3) << end.exit_code << " " << end.signal;
    EXPECT_EQ(listing_of(dir.file("sub2")), std::vector<std::string>{"OUT.VOP"});
    EXPECT_EQ(read_file(dir.file("sub2/OUT.VOP")), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
#endif
}

TEST(NamedTemporary, ATemporaryGoneFromUnderItsNameIsStillNamed) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows removes no file that is open: the temporary can't go from under its name";
#else
    testing::fault_scope faults;
    faults.refuse_unnamed_files();
    scratch_dir dir;
    output_file file;
    ASSERT_TRUE(file.create(dir.file("OUT.VOP")));
    // The temporary's name is not known beforehand; as the only entry in the folder it can be read
    // from the listing.
    const std::vector<std::string> created = dir.listing();
    ASSERT_EQ(created.size(), 1u);
    // With the name gone, the commit's rename fails, and so does the removal that follows it. Both
    // errors are ENOENT, and leftover() must still give the path.
    std::filesystem::remove(dir.file(created[0]));
    EXPECT_FALSE(file.commit());
    EXPECT_STREQ(file.failed_action(), "cannot rename the finished file");
    EXPECT_EQ(file.error(), ENOENT);
    EXPECT_EQ(file.leftover(), dir.file(created[0]));
    EXPECT_EQ(file.leftover_error(), ENOENT);
    EXPECT_TRUE(dir.listing().empty());
#endif
}

#if !defined(_WIN32)
// Sets the append-only attribute of a folder for as long as the object
// lives: files can be created in it, but none renamed or removed.
class append_only_folder {
public:
    explicit append_only_folder(const std::filesystem::path& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        // On either failure set_ stays false, which tells the test to skip and the destructor to
        // leave the attributes alone.
        if (fd_ < 0 || ::ioctl(fd_, FS_IOC_GETFLAGS, &flags_) != 0) return;
        // flags_ keeps the attributes as they were found. The changed copy goes to the system, and
        // the destructor puts back flags_, not a guess at the former state.
        int append_only = flags_ | FS_APPEND_FL;
        set_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &append_only) == 0;
    }
    // This has to run before the folder is cleaned up, since nothing in it can be removed while
    // the attribute is set.
    ~append_only_folder() {
        if (set_) ::ioctl(fd_, FS_IOC_SETFLAGS, &flags_);
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would restore the attributes and close the same descriptor a second time.
    append_only_folder(const append_only_folder&) = delete;
    append_only_folder& operator=(const append_only_folder&) = delete;
    bool set() const { return set_; }

private:
    int fd_;
    int flags_ = 0;
    bool set_ = false;
};
#endif

TEST_P(OutputFileFailing, AnAppendOnlyFolderLeavesTheTemporaryAndNamesIt) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no append-only folders";
#else
    const auto s = small_song();
    recording_console console;
    // Declared outside the block so that it outlives the attribute: the checks, and the end of the
    // scratch folder, come when files can be removed again.
    bool result = true;
    {
        const append_only_folder attribute(dir_.path());
        if (!attribute.set()) {
            // The skip returns from the test here; the guard, dir_ and the song are still
            // destroyed in the usual way.
            GTEST_SKIP() << "the append-only attribute needs CAP_LINUX_IMMUTABLE and a file system that has it";
        }
        result = testing::save_to_file(*s, path_, console);
    }
    EXPECT_FALSE(result);
    const std::vector<std::string> left = dir_.listing();  // the temporary sorts first
    ASSERT_EQ(left.size(), 2u);
    EXPECT_THAT(left[0], ::testing::MatchesRegex("\\.vor2vop-[A-Za-z0-9]{6}"));
    EXPECT_EQ(left[1], "OLD.VOP");
    const std::string temporary = dir_.file(left[0]);
    // Both kinds of temporary must end alike: even the file that began unnamed has a name by the
    // time the rename over OLD.VOP is refused. The removal then fails for the same reason and gets
    // a line of its own.
    EXPECT_EQ(console.err, "vor2vop: " + path_ + ": cannot rename the finished file: Operation not permitted\n" +
                               "vor2vop: " + temporary +
                               ": cannot remove the temporary file: Operation not permitted\n");
    EXPECT_EQ(read_file(path_), old_bytes_);
    // What is left is the whole new file.
    scratch_dir elsewhere;
    ASSERT_TRUE(testing::save_to_file(*s, elsewhere.file("NEW.VOP"), console));
    EXPECT_EQ(read_file(temporary), read_file(elsewhere.file("NEW.VOP")));
#endif
}

TEST_P(OutputFile, CreationFailuresNameTheSystemError) {
    scratch_dir dir;
    // A folder under the output's own name, which a file can't replace.
    std::filesystem::create_directory(dir.file("TAKEN.VOP"));
#if defined(_WIN32)
    const std::string missing_folder_text = system_error_text(ERROR_PATH_NOT_FOUND);
#else
    const std::string missing_folder_text = system_error_text(ENOENT);
#endif
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {dir.file("missing/OUT.VOP"), "cannot create: " + missing_folder_text},
        {dir.file("TAKEN.VOP"), "cannot create: " + testing::folder_in_the_way_text()},
    };
    const auto s = small_song();
    for (const auto& c : cases) {
        recording_console console;
        EXPECT_FALSE(testing::save_to_file(*s, c.path, console)) << c.path;
        EXPECT_EQ(console.err, "vor2vop: " + c.path + ": " + c.message + "\n");
    }
    // The missing folder was not created to make room for the output, and neither failure left a
    // temporary.
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"TAKEN.VOP"});
}

TEST_P(OutputFile, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirMode) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no umask or POSIX modes";
#else
    scratch_dir dir;
    const auto s = small_song();
    recording_console console;
    // The umask belongs to the whole process, so it is set just for this save and then put back. A
    // new file's 0666 without the bits of 022 gives 0644.
    const mode_t old_mask = ::umask(022);
    ASSERT_TRUE(testing::save_to_file(*s, dir.file("NEW.VOP"), console));
    ::umask(old_mask);
    EXPECT_EQ(std::filesystem::status(dir.file("NEW.VOP")).permissions(), static_cast<std::filesystem::perms>(0644));

    write_file(dir.file("KEPT.VOP"), {1});
    // A mode that a new file would not get under 022, which gives 0644, so finding it afterwards
    // shows that it was carried over from the replaced file.
    std::filesystem::permissions(dir.file("KEPT.VOP"), static_cast<std::filesystem::perms>(0620));
    ASSERT_TRUE(testing::save_to_file(*s, dir.file("KEPT.VOP"), console));
    EXPECT_EQ(std::filesystem::status(dir.file("KEPT.VOP")).permissions(), static_cast<std::filesystem::perms>(0620));
    // The old file held one byte, so a larger size shows that it was really replaced and not
    // merely left with its mode.
    EXPECT_GT(std::filesystem::file_size(dir.file("KEPT.VOP")), 1u);
#endif
}

// Refusing an existing final name: one there at the start, and one that
// appears while the file is written, which the link or the rename itself
// refuses.
TEST_P(OutputFile, RefusingAnExistingOrAppearingFinalNameLeavesItAsItIs) {
    scratch_dir dir;
    const std::string path = dir.file("SONG.VOR");
    const std::vector<std::uint8_t> theirs = {'t', 'h', 'e', 'i', 'r', 's'};
    const std::vector<std::uint8_t> ours = {'o', 'u', 'r', 's'};
    const std::span<const std::uint8_t> range(ours);
    write_file(path, theirs);
    {
        output_file file;
        // The name is taken from the start, so create itself refuses and there is nothing to write
        // or commit.
        EXPECT_FALSE(file.create(path, existing_output::refuse));
        EXPECT_TRUE(file.refused_existing());
        EXPECT_EQ(file.error(), exists_error);
    }
    std::filesystem::remove(path);
    {
        output_file file;
        ASSERT_TRUE(file.create(path, existing_output::refuse));
        EXPECT_TRUE(file.write(std::span(&range, 1)));
        // Put there after create found the name free, so only the commit can notice it.
        write_file(path, theirs);
        EXPECT_FALSE(file.commit());
        EXPECT_TRUE(file.refused_existing());
        // The refused commit has removed its temporary, so there is no leftover to report.
        EXPECT_TRUE(file.leftover().empty());
    }
    EXPECT_EQ(read_file(path), theirs);
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"SONG.VOR"});
    std::filesystem::remove(path);
    {
        output_file file;
        // The same steps with nothing in the way succeed, which shows that the refusal above came
        // from their file alone.
        ASSERT_TRUE(file.create(path, existing_output::refuse));
        EXPECT_TRUE(file.write(std::span(&range, 1)));
        EXPECT_TRUE(file.commit());
    }
    EXPECT_EQ(read_file(path), ours);
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"SONG.VOR"});
}

TEST_P(OutputFile, AnOutputThatAppearsMeanwhileIsReplacedWhole) {
    // No output when the file was created; another run's before it is named.
    scratch_dir dir;
    const std::vector<std::uint8_t> ours(5000, 0x5A);
    output_file file;
    // Called without existing_output::refuse, unlike the test above, so a file that turns up later
    // is to be replaced.
    ASSERT_TRUE(file.create(dir.file("OUT.VOP")));
    const std::span<const std::uint8_t> whole(ours);
    ASSERT_TRUE(file.write({&whole, 1}));
    // These five bytes must vanish entirely: the final file has to be the 5,000 bytes of this run,
    // with no mixture and no error.
    write_file(dir.file("OUT.VOP"), {'o', 't', 'h', 'e', 'r'});
    ASSERT_TRUE(file.commit()) << file.failed_action() << ": " << file.error();
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"OUT.VOP"});
    EXPECT_EQ(read_file(dir.file("OUT.VOP")), ours);
}

// Each fixture needs its own instantiation: tests of the derived OutputFileFailing form a separate
// suite and do not inherit this one's parameters.
INSTANTIATE_TEST_SUITE_P(BothWays, OutputFile, ::testing::Values(temporary_kind::unnamed, temporary_kind::named),
                         kind_name);
INSTANTIATE_TEST_SUITE_P(BothWays, OutputFileFailing, ::testing::Values(temporary_kind::unnamed, temporary_kind::named),
                         kind_name);

}  // namespace
}  // namespace vor2vop
