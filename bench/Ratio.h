#pragma once
// The goal lines of a benchmark binary: after its runs, one line per goal,
//   ratio <name>: <value> (goal <= <goal>)
// computed in this process from the medians of the repetitions of the rows it compares.
//
// A binary whose goal is a ratio replaces BENCHMARK_MAIN() with
//   int main(int argc, char** argv) {
//       return Bench::RunWithRatios(argc, argv, [](const Bench::Medians& m) {
//           return std::vector<Bench::Ratio>{
//               {"pool/free_list", m.At("Pool/ours") / m.At("Pool/free_list"), 1.5}};
//       });
//   }
// Rows run 5 repetitions unless --benchmark_repetitions says otherwise. A goal whose rows were
// filtered out (--benchmark_filter) prints "not measured" instead of a value. With
// Order::Shuffled the repetitions of all rows run in a shuffled order (unless
// --benchmark_enable_random_interleaving says otherwise), so that a busy spell on a shared machine
// slows every row a little instead of one row of a pair.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Bench {

// Median time per iteration of each row, in nanoseconds (real time: rows that use threads or
// manual time are judged by the wall clock, as a player would).
class Medians {
public:
    // The median of the named row (its name as printed, without the "_median" suffix).
    // Throws std::out_of_range when the row did not run, which makes that goal "not measured".
    double At(const std::string& row) const {
        auto it = _rows.find(row);
        if (it == _rows.end()) throw std::out_of_range(row);
        return it->second;
    }
    bool Has(const std::string& row) const { return _rows.count(row) > 0; }
    const std::map<std::string, double>& Rows() const { return _rows; }
    void Set(const std::string& row, double nanoseconds) { _rows[row] = nanoseconds; }

    // The median over the repetitions of one of the row's counters (state.counters), for goals
    // that a row measures itself, such as two peers timed in turns within each iteration.
    // Throws std::out_of_range like At.
    double Counter(const std::string& row, const std::string& counter) const {
        auto it = _counters.find(row + "\n" + counter);
        if (it == _counters.end()) throw std::out_of_range(row + " " + counter);
        return it->second;
    }
    void SetCounter(const std::string& row, const std::string& counter, double value) {
        _counters[row + "\n" + counter] = value;
    }

private:
    std::map<std::string, double> _rows;
    std::map<std::string, double> _counters;
};

struct Ratio {
    std::string name;
    double value = 0.0;
    double goal = 1.0;
};

// A geometric mean, for goals over many pairs of rows.
inline double GeoMean(const std::vector<double>& values) {
    if (values.empty()) return NAN;
    double logSum = 0.0;
    for (double v : values) logSum += std::log(v);
    return std::exp(logSum / static_cast<double>(values.size()));
}

namespace Detail {

inline double Nanoseconds(const benchmark::BenchmarkReporter::Run& run) {
    const double perIteration = run.GetAdjustedRealTime();
    switch (run.time_unit) {
        case benchmark::kNanosecond:
            return perIteration;
        case benchmark::kMicrosecond:
            return perIteration * 1e3;
        case benchmark::kMillisecond:
            return perIteration * 1e6;
        case benchmark::kSecond:
            return perIteration * 1e9;
    }
    return perIteration;
}

// The console output as usual, and the medians kept aside. A row run once (no aggregates) counts
// with its single time.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string row = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") {
                    medians.Set(row, Nanoseconds(run));
                    for (const auto& [name, counter] : run.counters)
                        medians.SetCounter(row, name, counter.value);
                }
            } else if (!run.error_occurred && !medians.Has(row)) {
                singles[row] = Nanoseconds(run);
                for (const auto& [name, counter] : run.counters) medians.SetCounter(row, name, counter.value);
            }
        }
        benchmark::ConsoleReporter::ReportRuns(runs);
    }

    Medians Result() const {
        Medians all = medians;
        for (const auto& [row, ns] : singles)
            if (!all.Has(row)) all.Set(row, ns);
        return all;
    }

private:
    Medians medians;
    std::map<std::string, double> singles;
};

inline bool HasFlag(int argc, char** argv, std::string_view flag) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).substr(0, flag.size()) == flag) return true;
    return false;
}

}  // namespace Detail

enum class Order { AsDeclared, Shuffled };

// Runs every registered row and prints the goal lines. Returns the process's exit status.
inline int RunWithRatios(int argc, char** argv,
                         const std::function<std::vector<Ratio>(const Medians&)>& ratios, int repetitions = 5,
                         Order order = Order::AsDeclared) {
    std::vector<char*> args(argv, argv + argc);
    std::string repetitionFlag = "--benchmark_repetitions=" + std::to_string(repetitions);
    if (!Detail::HasFlag(argc, argv, "--benchmark_repetitions")) args.push_back(repetitionFlag.data());
    std::string interleaveFlag = "--benchmark_enable_random_interleaving=true";
    if (order == Order::Shuffled && !Detail::HasFlag(argc, argv, "--benchmark_enable_random_interleaving"))
        args.push_back(interleaveFlag.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    Detail::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const Medians medians = reporter.Result();
    std::vector<Ratio> goals;
    try {
        goals = ratios(medians);
    } catch (const std::out_of_range& missing) {
        std::printf("ratio: not measured (row '%s' did not run)\n", missing.what());
        return 0;
    }
    for (const Ratio& r : goals)
        std::printf("ratio %s: %.3f (goal <= %g)\n", r.name.c_str(), r.value, r.goal);
    std::fflush(stdout);
    return 0;
}

}  // namespace Bench
