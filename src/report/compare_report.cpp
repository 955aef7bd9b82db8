/*
 * Turns the counted differences into text, choosing the wording by the total, since the list of
 * kept lines may be shorter.
 */
#include "report/compare_report.hpp"

namespace vor2vop {

std::string comparison_report(const std::string& source, const std::string& output, const song_differences& d) {
    if (d.total == 0) return source + " and " + output + " hold the same song\n";
    std::string text = source + " and " + output + " differ in " + std::to_string(d.total) +
                       (d.total == 1 ? " place" : " places") + ":\n";
    for (const std::string& line : d.first) text += "  " + line + '\n';
    // With a total of 12 and 10 lines kept, this adds "and 2 more".
    if (d.total > d.first.size()) text += "  and " + std::to_string(d.total - d.first.size()) + " more\n";
    return text;
}

}  // namespace vor2vop
