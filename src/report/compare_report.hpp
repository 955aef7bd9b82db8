// The text of vopdump --compare.
#pragma once

#include <string>

#include "report/compare_songs.hpp"

namespace vor2vop {

// "A and B hold the same song" when there is no difference; otherwise a line
// that counts the differences, then the first ones, indented, and a line
// for those not shown.
std::string comparison_report(const std::string& source, const std::string& output, const song_differences& d);

}  // namespace vor2vop
