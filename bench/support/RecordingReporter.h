#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

// Prints the console table as usual and keeps every run's real time per benchmark; summaries
// use the median, so --benchmark_repetitions=N steadies them on a busy machine.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0)
                times_[run.run_name.str()].push_back(run.real_accumulated_time / run.iterations * 1e9);
        }
    }
    // Median real time per iteration in nanoseconds, or -1 if the benchmark did not run.
    double MedianNs(const std::string& name) const {
        auto it = times_.find(name);
        if (it == times_.end()) return -1.0;
        std::vector<double> t = it->second;
        std::sort(t.begin(), t.end());
        return t.size() % 2 ? t[t.size() / 2] : (t[t.size() / 2 - 1] + t[t.size() / 2]) / 2;
    }

private:
    std::map<std::string, std::vector<double>> times_;
};

// Runs the benchmarks the command line selects into `reporter`; false on arguments it does not know.
inline bool RunBenchmarks(int& argc, char** argv, RecordingReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

}  // namespace benchsupport
