// The lines the programs print for each kind of message.
#include "vor2vop/messages.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vor2vop {
namespace {

TEST(FormatMessage, GivesEachKindTheLineTheProgramsPrint) {
    using enum message_kind;
    const struct {
        const char* program;
        message m;
        std::string line;
    } cases[] = {
        // Progress text stands as it is, without a line end of its own.
        {"vor2vop", {progress, "", {}, "Loading SONG.VOR... "}, "Loading SONG.VOR... "},
        {"vor2vop", {progress, "SONG.VOR", 7, "Done!\n"}, "Done!\n"},
        {"vor2vop", {error, "SONG.VOR", {}, "not a VOR song"}, "vor2vop: SONG.VOR: not a VOR song\n"},
        {"vopdump", {error, "", {}, "one file at a time"}, "vopdump: one file at a time\n"},
        {"vopdump", {error, "A.VOP", 42, "header byte 42 is 0"}, "vopdump: A.VOP: offset 42: header byte 42 is 0\n"},
        {"vopdump", {error, "A.VOP", 0, "not a VOP file"}, "vopdump: A.VOP: offset 0: not a VOP file\n"},
        {"vopdump", {error, "", 3, "cut"}, "vopdump: offset 3: cut\n"},
        {"vor2vop",
         {warning, "SONG.VOR", {}, "sample 1 runs past the end"},
         "vor2vop: SONG.VOR: warning: sample 1 runs past the end\n"},
        {"vor2vop", {warning, "", {}, "ignoring 1 argument"}, "vor2vop: warning: ignoring 1 argument\n"},
        {"vopdump",
         {warning, "A.VOP", 138, "order entry 2 is 99"},
         "vopdump: A.VOP: offset 138: warning: order entry 2 is 99\n"},
        // A subject with a line break stays on the one line, quoted.
        {"vor2vop", {error, "a\nb.VOR", {}, "cannot open"}, "vor2vop: 'a'$'\\n''b.VOR': cannot open\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_message(c.program, c.m), c.line);
}

}  // namespace
}  // namespace vor2vop
