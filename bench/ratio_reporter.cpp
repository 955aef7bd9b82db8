/*
 * Passes results on to the console and keeps one time per benchmark name, which print_ratios later
 * divides pair by pair. ReportRuns fills both maps during the run, so ratios can be printed only
 * afterwards. A stored median is not replaced by a later single run.
 */
#include "ratio_reporter.hpp"

#include <unistd.h>

#include <cstdio>

namespace vor2vop::bench {

ratio_reporter::ratio_reporter() : ConsoleReporter(::isatty(1) ? OO_Defaults : OO_Tabular) {}

void ratio_reporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred) continue;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.run_type == Run::RT_Aggregate && !median) continue;
        const std::string name = run.run_name.str();
        if (!median && from_median_[name]) continue;
        // The reported time is in the run's own unit; dividing by its multiplier gives seconds
        // (250 us / 1e6 = 0.00025), so benchmarks with different units compare correctly.
        seconds_[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        from_median_[name] = median;
    }
}

double ratio_reporter::seconds(const std::string& name) const {
    const auto found = seconds_.find(name);
    return found == seconds_.end() ? -1.0 : found->second;
}

void ratio_reporter::print_ratios(const std::vector<std::pair<std::string, std::string>>& pairs) const {
    bool heading = false;
    for (const auto& [measured, baseline] : pairs) {
        const double top = seconds(measured);
        const double bottom = seconds(baseline);
        // A missing benchmark gives -1.0 and drops its pair; a baseline of 0 is dropped too, as it
        // cannot divide.
        if (top < 0 || bottom <= 0) continue;
        if (!heading) {
            std::printf("\n%-34s %-28s %8s\n", "operation", "baseline", "ratio");
            heading = true;
        }
        std::printf("%-34s %-28s %8.2f\n", measured.c_str(), baseline.c_str(), top / bottom);
    }
    std::fflush(stdout);
}

}  // namespace vor2vop::bench
