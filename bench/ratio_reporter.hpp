// A console reporter that also remembers each benchmark's time per iteration
// (the median when repetitions are asked for), so that a benchmark's main can
// print each measured operation as a multiple of its plain-copy baseline.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vor2vop::bench {

class ratio_reporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal.
    ratio_reporter();
    void ReportRuns(const std::vector<Run>& runs) override;

    // Seconds per iteration of the named benchmark; negative when it did not run.
    double seconds(const std::string& name) const;

    // Prints "operation / baseline" for each pair whose both sides ran.
    void print_ratios(const std::vector<std::pair<std::string, std::string>>& pairs) const;

private:
    std::map<std::string, double> seconds_;
    std::map<std::string, bool> from_median_;
};

}  // namespace vor2vop::bench
