// The whole conversion on arbitrary source bytes, through the same entry as
// the command line. Each input is either refused cleanly (exit 1, the loading
// message and a diagnostic, no file left) or converted into a file that reads
// back as a well-formed VOP file holding exactly what the source says.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "conversion_checks.hpp"
#include "fuzz_support.hpp"
#include "programs/vor2vop/conversion.hpp"
#include "recording_console.hpp"
#include "scratch_dir.hpp"
#include "vor_expectation.hpp"

namespace {

using namespace vor2vop::fuzzing;

std::vector<std::uint8_t> read_all(const std::string& path) {
    std::vector<std::uint8_t> bytes(std::filesystem::file_size(path));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(in.gcount() == static_cast<std::streamsize>(bytes.size()), "cannot read the output back");
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One folder for the whole process, removed at its end.
    static const vor2vop::testing::scratch_dir work("vor2vop-fuzz-");
    const std::span<const std::uint8_t> source(data, size);
    const std::string source_path = work.file("SONG.VOR");
    const std::string output_path = work.file("SONG.VOP");
    {
        std::ofstream out(source_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        FUZZ_CHECK(out.good(), "cannot write the source file");
    }

    const std::vector<std::string> args = {"vor2vop", source_path};
    vor2vop::testing::recording_console console;
    const int status = vor2vop::exit_code(vor2vop::run_conversion(args, console));
    const expected_song e = expect_conversion(source);
    check_messages(e, source_path, output_path, console.out, console.err);

    const bool converts = e.result == outcome::converted;
    FUZZ_CHECK(status == (converts ? 0 : 1), "exit " + std::to_string(status) + ": " + console.err);
    const std::vector<std::string> left =
        converts ? std::vector<std::string>{"SONG.VOP", "SONG.VOR"} : std::vector<std::string>{"SONG.VOR"};
    FUZZ_CHECK(work.listing() == left, "files left behind");
    if (converts) {
        check_output(e, read_all(output_path));
        std::filesystem::remove(output_path);
    }
    return 0;
}
