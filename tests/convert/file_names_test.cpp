/*
 * Checks the two name functions in the order a conversion uses them: the argument is completed to
 * a source name, and the output name is derived from that result, not from the argument.
 */
#include "convert/file_names.hpp"

#include <gtest/gtest.h>

namespace vor2vop {
namespace {

// A dot that opens the last component starts no extension. So an empty argument completes to
// ".VOR", whose only dot is its first character, and the output appends to it, giving ".VOR.VOP".
TEST(FileNames, CompletesTheSourceAndDerivesTheOutput) {
    const struct {
        std::string argument, source, output;
    } cases[] = {
        {"SONG", "SONG.VOR", "SONG.VOP"},
        {"SONG.VOR", "SONG.VOR", "SONG.VOP"},
        {"song.vor", "song.vor", "song.VOP"},
        {"A.B.C", "A.B.C", "A.B.VOP"},
        {"SONG.", "SONG.", "SONG.VOP"},
        {"..\\SONG", "..\\SONG", "..VOP"},  // '\' is an ordinary character here
        {".\\SONG", ".\\SONG.VOR", ".\\SONG.VOP"},
        {"", ".VOR", ".VOR.VOP"},
        // Only the last component of a path is searched.
        {"../songs/intro", "../songs/intro.VOR", "../songs/intro.VOP"},
        {"dir.d/song", "dir.d/song.VOR", "dir.d/song.VOP"},
        {"dir.d/song.mod", "dir.d/song.mod", "dir.d/song.VOP"},
        {"dir/.hidden", "dir/.hidden.VOR", "dir/.hidden.VOP"},
        {"/abs/x.y/", "/abs/x.y/.VOR", "/abs/x.y/.VOR.VOP"},
        {std::string(300, 'n'), std::string(300, 'n') + ".VOR", std::string(300, 'n') + ".VOP"},
    };
    for (const auto& c : cases) {
        const std::string source = complete_source_name(c.argument);
        EXPECT_EQ(source, c.source) << c.argument;
        EXPECT_EQ(derive_output_name(source), c.output) << c.argument;
    }
}

}  // namespace
}  // namespace vor2vop
