// The real programs on Windows: their texts byte for byte (no "\r"), names
// in other scripts, paths past the old 260-character limit, names Windows
// forbids, and outputs that can't be replaced (held open by another
// process, read-only): a clear failure, the old output kept, nothing beside
// it. Each run is a child process with a deadline.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <windows.h>

#include "io/system_error_text.hpp"
#include "test_support.hpp"
#include "vor_builder.hpp"

namespace vor2vop {
namespace {

namespace fs = std::filesystem;
using testing::program_result;
using testing::program_start;
using testing::read_file;
using testing::scratch_dir;
using testing::write_file;

// Stands in for an earlier output. The tests plant it under the output's name and later compare
// bytes, so a file still equal to it was kept and a different one was replaced.
const std::vector<std::uint8_t> old_output = {'o', 'l', 'd', ' ', 'V', 'O', 'P'};

// Two patterns, one cell and a 300-byte sample are enough for the converter to have something to
// write in each section. Every call builds the same bytes, so two conversions of it can be
// compared.
std::vector<std::uint8_t> small_source() {
    tools::vor_source source;
    source.patterns.assign(2, tools::empty_source_pattern());
    tools::set_source_cell(source.patterns[1], 7, 2, tools::source_cell(0x31, 2, 40, 0xC, 0x20));
    source.instruments[0].sample.assign(300, 0x11);
    return tools::build_vor(source);
}

// Goes through u8string because a path built from a plain std::string on Windows is decoded with
// the active code page, which would garble names outside it.
fs::path utf8_path(const std::string& name) { return fs::path(std::u8string(name.begin(), name.end())); }

// The inverse of utf8_path: the char8_t units are copied one by one into a std::string, with no
// conversion.
std::string utf8_of(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

class WindowsProgram : public ::testing::Test {
protected:
    // The child starts in the scratch folder, so bare names such as "SONG" in the arguments
    // resolve there and outputs land where listing() looks.
    program_result run(std::vector<std::string> args) const {
        program_start start;
        start.args = std::move(args);
        start.folder = utf8_of(dir_.path());
        return testing::run_to_end(start);
    }

    // Names in the folder, as UTF-8.
    std::vector<std::string> listing() const {
        // Directory iteration has no promised order, so the names are sorted; expected lists must
        // be written in sorted order too, with "SONG.VOP" before "SONG.VOR". Because every entry
        // is listed, a leftover temporary file makes the comparison fail.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.path())) names.push_back(utf8_of(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string file(const std::string& name) const { return utf8_of(dir_.path() / utf8_path(name)); }

    static std::vector<std::uint8_t> read(const std::string& utf8) {
        return read_file(fs::path(utf8_path(utf8)).string());
    }

    // googletest builds a new fixture object for each test, so no test sees another's files.
    scratch_dir dir_;
};

// Opens the file by its wide name and reads it in 64 KB pieces until a read yields nothing. A file
// that can't be opened gives an empty vector, the same as an empty file, so a caller that relies
// on the content must first check that it isn't empty.
std::vector<std::uint8_t> read_utf8(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    const HANDLE h = ::CreateFileW(fs::path(utf8_path(path)).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return bytes;
    std::uint8_t buffer[65536];
    DWORD got = 0;
    while (::ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    ::CloseHandle(h);
    return bytes;
}

// Creates the file or cuts an existing one to nothing before writing. ASSERT_ macros need a
// function returning void, and a failed one leaves only this helper, not the test that called it.
void write_utf8(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const HANDLE h =
        ::CreateFileW(fs::path(utf8_path(path)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
    DWORD wrote = 0;
    ASSERT_TRUE(::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr));
    ::CloseHandle(h);
}

// Covers all three programs with both options. The C runtime's text mode on Windows writes "\n" as
// "\r\n", and the child's output is searched as raw bytes, so such a translation shows up here.
TEST_F(WindowsProgram, TextsCarryNoCarriageReturn) {
    for (const std::string& program :
         {testing::program_path(), testing::vopdump_path(), testing::vop2vor_program_path()}) {
        for (const char* option : {"--help", "--version"}) {
            const program_result r = run({program, option});
            EXPECT_TRUE(r.end.exited) << program << " " << option;
            EXPECT_EQ(r.end.exit_code, 0) << program << " " << option << ": " << r.err;
            EXPECT_FALSE(r.out.empty()) << program << " " << option;
            EXPECT_EQ(r.out.find('\r'), std::string::npos) << program << " " << option;
        }
    }
    // With no argument the converter prints its usage and still ends with status 0; the text is
    // compared whole, line ends included.
    const program_result usage = run({testing::program_path()});
    EXPECT_EQ(usage.end.exit_code, 0);
    EXPECT_EQ(usage.out, "VOR->VOP V1.0\nusage: VOR2VOP sourcefile[.VOR]\n");
}

TEST_F(WindowsProgram, ANameInAnotherScriptConvertsBesideItselfAndReplacesTheOutputWhole) {
    // Two- and three-byte UTF-8 sequences, given as escapes so that the bytes don't depend on the
    // encoding the compiler assumes for this file.
    const std::string name = "M\xC3\xA9lodie \xE2\x99\xAA \xE6\x9B\xB2";
    write_utf8(file(name + ".VOR"), small_source());
    const program_result first = run({testing::program_path(), name});
    ASSERT_EQ(first.end.exit_code, 0) << first.err;
    EXPECT_EQ(first.out, "Loading " + name + ".VOR... Saving " + name + ".VOP... Done!\n");
    // Kept as the reference for the second run, hence the check that it isn't empty: two failed
    // reads would otherwise compare equal.
    const std::vector<std::uint8_t> converted = read_utf8(file(name + ".VOP"));
    ASSERT_FALSE(converted.empty());

    write_utf8(file(name + ".VOP"), old_output);
    // This time the extension is given, so the name must not gain a second ".VOR". The output has
    // to match the first run exactly, with nothing left of the planted bytes.
    const program_result again = run({testing::program_path(), name + ".VOR"});
    EXPECT_EQ(again.end.exit_code, 0) << again.err;
    EXPECT_EQ(read_utf8(file(name + ".VOP")), converted);
    EXPECT_EQ(listing(), (std::vector<std::string>{name + ".VOP", name + ".VOR"}));

    // vopdump reads it and vop2vor takes it back beside itself.
    const program_result dumped = run({testing::vopdump_path(), name + ".VOP"});
    EXPECT_EQ(dumped.end.exit_code, 0) << dumped.err;
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with". The other tests use it the same way for messages whose tail varies.
    EXPECT_EQ(dumped.out.rfind(name + ".VOP: well formed", 0), 0u) << dumped.out;
    // The source still lies beside the output under the name vop2vor writes to, so it is run with
    // --force. The listing then shows the same two names and no third file.
    const program_result back = run({testing::vop2vor_program_path(), "--force", name + ".VOP"});
    EXPECT_EQ(back.end.exit_code, 0) << back.err;
    EXPECT_EQ(listing(), (std::vector<std::string>{name + ".VOP", name + ".VOR"}));
}

TEST_F(WindowsProgram, VopdumpGivesOneLineOfJsonPerFileUnderItsUtf8Name) {
    const std::string name = "M\xC3\xA9lodie \xE2\x99\xAA \xE6\x9B\xB2";
    write_utf8(file(name + ".VOR"), small_source());
    ASSERT_EQ(run({testing::program_path(), name}).end.exit_code, 0);
    // One readable file and one that is absent: the good one still gets its JSON line on stdout,
    // while the other gives a line on stderr and turns the exit status into 2.
    const program_result r = run({testing::vopdump_path(), "--json", name + ".VOP", "ABSENT.VOP"});
    EXPECT_EQ(r.end.exit_code, 2) << r.err;
    EXPECT_EQ(r.err, "vopdump: ABSENT.VOP: cannot open: " + testing::missing_file_text() + "\n");
    ASSERT_FALSE(r.out.empty());
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
    // The first newline is also the last byte, which proves there is exactly one line and that it
    // is terminated.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
    const nlohmann::json doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc["file"], name + ".VOP");
    EXPECT_EQ(doc["well_formed"], true);
    EXPECT_EQ(doc["problems"], nlohmann::json::array());
}

TEST_F(WindowsProgram, AnOutputAnotherProcessHoldsOpenStaysAndNothingIsLeftBesideIt) {
    write_file(dir_.file("SONG.VOR"), small_source());
    write_file(dir_.file("SONG.VOP"), old_output);
    // Open as a player would: no delete sharing, so it can't be replaced.
    const HANDLE held = ::CreateFileW((dir_.path() / "SONG.VOP").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    // Without a valid handle nothing would block the replacement, and the run below would test the
    // ordinary case.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The handle must stay open for the whole run. It is closed before the checks, so none of them
    // can end the test with the file still held.
    const program_result r = run({testing::program_path(), "SONG"});
    ::CloseHandle(held);
    EXPECT_EQ(r.end.exit_code, 1);
    // The output stops after "Saving" with no "Done!", because the failure comes at the rename,
    // after the new content has been written under another name.
    EXPECT_EQ(r.out, "Loading SONG.VOR... Saving SONG.VOP... ");
    EXPECT_EQ(r.err.rfind("vor2vop: SONG.VOP: cannot rename the finished file: ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\r'), std::string::npos) << r.err;
    EXPECT_EQ(read_file(dir_.file("SONG.VOP")), old_output);
    EXPECT_EQ(listing(), (std::vector<std::string>{"SONG.VOP", "SONG.VOR"}));
}

TEST_F(WindowsProgram, AReadOnlyOutputIsRefusedAndKept) {
    write_file(dir_.file("SONG.VOR"), small_source());
    write_file(dir_.file("SONG.VOP"), old_output);
    const std::wstring output = (dir_.path() / "SONG.VOP").wstring();
    // Unlike a file held open, a read-only one is reported as "cannot write", not as a failed
    // rename. The attribute is cleared right after the run, before any check, since Windows
    // refuses to delete read-only files and the scratch folder has to go.
    ASSERT_TRUE(::SetFileAttributesW(output.c_str(), FILE_ATTRIBUTE_READONLY));
    const program_result r = run({testing::program_path(), "SONG"});
    ::SetFileAttributesW(output.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(r.end.exit_code, 1);
    // The expected reason is looked up from the error code instead of being spelled out, so the
    // check isn't tied to one wording of the system's message.
    EXPECT_EQ(r.err, "vor2vop: SONG.VOP: cannot write: " + system_error_text(ERROR_ACCESS_DENIED) + "\n");
    EXPECT_EQ(read_file(dir_.file("SONG.VOP")), old_output);
    EXPECT_EQ(listing(), (std::vector<std::string>{"SONG.VOP", "SONG.VOR"}));
}

TEST_F(WindowsProgram, NamesWindowsForbidsFailCleanly) {
    write_file(dir_.file("SONG.VOR"), small_source());
    // A device, a colon (a stream of a file "a" that does not exist), and a
    // trailing dot, which Windows drops: "SONG." is the file SONG.
    struct forbidden {
        std::string argument;
        int status;
        std::string err_start;
    };
    write_file(dir_.file("PLAIN"), small_source());
    // The first three arguments have no extension and gain ".VOR", as the messages show. "PLAIN."
    // already ends in a dot, so it is opened as it stands, reaches the file PLAIN and succeeds
    // with PLAIN.VOP as output.
    for (const forbidden& c : {forbidden{"CON", 1, "vor2vop: CON.VOR: "}, forbidden{"NUL", 1, "vor2vop: NUL.VOR: "},
                               forbidden{"a:b", 1, "vor2vop: a:b.VOR: cannot open: "}, forbidden{"PLAIN.", 0, ""}}) {
        const program_result r = run({testing::program_path(), c.argument});
        // Opening a console device can wait for input, so the child must be seen to end by itself
        // before its status means anything.
        EXPECT_TRUE(r.end.exited) << c.argument;
        EXPECT_EQ(r.end.exit_code, c.status) << c.argument << ": " << r.err;
        EXPECT_EQ(r.err.rfind(c.err_start, 0), 0u) << c.argument << ": " << r.err;
    }
    // PLAIN.VOP is the one new name: the failed runs created neither an output nor a file "a".
    EXPECT_EQ(listing(), (std::vector<std::string>{"PLAIN", "PLAIN.VOP", "SONG.VOR"}));
}

// Names in a folder given as a wide path, which may be past the old limit.
std::vector<std::string> names_in(const std::wstring& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    // FindFirstFileW has already filled in the first entry, so the body runs before the first
    // FindNextFileW.
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(fs::path(name).string());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(WindowsProgram, APathLongerThan260CharactersConverts) {
    std::wstring deep = fs::absolute(dir_.path()).wstring();
    const std::wstring prefix = LR"(\\?\)";
    // Each step adds 41 characters, a backslash and 40 letters. From a start of 60 it goes 101,
    // 142, 183, 224, 265, 306 and stops. The folders are made one by one because CreateDirectoryW
    // creates only the last component.
    while (deep.size() < 300) {
        deep += L"\\" + std::wstring(40, L'd');
        ASSERT_TRUE(::CreateDirectoryW((prefix + deep).c_str(), nullptr)) << ::GetLastError();
    }
    write_utf8(utf8_of(fs::path(prefix + deep + L"\\SONG.VOR")), small_source());
    // The program gets the path without the prefix, so coping with its length is left to the
    // program. Its messages must repeat the path as given.
    const std::string source = utf8_of(fs::path(deep + L"\\SONG"));
    ASSERT_GT(source.size(), 260u);
    const program_result r = run({testing::program_path(), source});
    EXPECT_EQ(r.end.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "Loading " + source + ".VOR... Saving " + source + ".VOP... Done!\n");
    EXPECT_EQ(names_in(prefix + deep), (std::vector<std::string>{"SONG.VOP", "SONG.VOR"}));
    // The same bytes as a conversion under a short name.
    write_file(dir_.file("SHORT.VOR"), small_source());
    ASSERT_EQ(run({testing::program_path(), "SHORT"}).end.exit_code, 0);
    EXPECT_EQ(read_utf8(utf8_of(fs::path(prefix + deep + L"\\SONG.VOP"))), read_file(dir_.file("SHORT.VOP")));
    // The scratch folder's removal takes no such path.
    std::error_code ignored;
    // Removes the tree from its topmost 40-letter folder down, through the prefixed path. The
    // error_code overload reports a failure there instead of throwing, so cleanup can't fail the
    // test.
    fs::remove_all(fs::path(prefix + fs::absolute(dir_.path()).wstring() + L"\\" + std::wstring(40, L'd')), ignored);
}

}  // namespace
}  // namespace vor2vop
