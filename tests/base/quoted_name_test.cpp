/*
 * Checks quoted_name against a table: only names holding a control character change.
 */
#include "base/quoted_name.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vor2vop {
namespace {

TEST(QuotedName, LeavesPlainNamesAndQuotesControlCharactersAsAShellWrites) {
    using namespace std::string_literals;
    // Plain runs become '...' and control runs $'...', so "a\t\r" gives two pieces. The s suffix
    // keeps the text after \0, where a plain literal would end.
    const struct {
        std::string name, quoted;
    } cases[] = {
        {"SONG.VOR", "SONG.VOR"},
        {"with space and 'quote'.VOR", "with space and 'quote'.VOR"},  // no control character: as it stands
        {"", ""},
        {"caf\xc3\xa9.VOR", "caf\xc3\xa9.VOR"},  // bytes above 0x7f are not control characters
        {"a\nb", "'a'$'\\n''b'"},
        {"\na", "$'\\n''a'"},
        {"a\t\r", "'a'$'\\t\\r'"},
        {"it's\n", "'it'\\''s'$'\\n'"},
        {"x\x01y\x7f", "'x'$'\\001''y'$'\\177'"},
        {"\x1b[31m", "$'\\e''[31m'"},
        {"nul\0.VOR"s, "'nul'$'\\000''.VOR'"},
    };
    // Labelled by the quoted form, which stays on one line.
    for (const auto& c : cases) EXPECT_EQ(quoted_name(c.name), c.quoted) << c.quoted;
}

}  // namespace
}  // namespace vor2vop
