// A balance sweep on every core against the same matches played one after another.
//
// Sweep/kind:K/jobs:N plays the same seeded list of headless autoplay matches (the roles taking
// turns, each match in a fresh runtime, as `--matches` does) in N workers: threads of this
// process, each in an engine context of its own (kind 0, the default), or forked processes
// (kind 1). jobs:1 plays it on this thread, which is the serial floor. The rows with processes
// run first: they fork before this process has played anything.
//
// Goal, for each kind and N: a speed-up of at least 0.8 x N, written as
// `ratio sweep/serial (N threads|processes)` = N x time(N jobs) / time(1 job) <= 1.25; and
// `ratio sweep/threads_vs_processes (N jobs)` = time(threads) / time(processes), which says
// what the threads cost: goal <= 1.15. Threads measure about 8 % slower at 4 workers here, with
// no lock of ours in a profile: a forked worker is a single-threaded process, which glibc serves
// without its locks (a worker process that once starts a thread measures as the threads do).
// The list holds kMatchesPerJob matches per worker of the widest row (300 on 15 cores, about
// 20 s played one after another): enough that the last single matches, which end on fewer
// workers, are a small part of a row's time, and each row still runs 3 times in a few
// minutes for the whole binary. --benchmark_filter picks rows as usual. On a machine shared with
// other work the widest rows measure the others too: look at the load average it prints first.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "app/App.h"
#include "app/Sweep.h"
#include "bench/Ratio.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"

namespace {

constexpr uint64_t kSeed = 1;
constexpr int kMatchesPerJob = 20;

class NullSink final : public Engine::IAnalyticsSink {
public:
    void GameStarted(std::string_view) override {}
    void GameFinished(bool, float, std::string_view, const Engine::AnalyticsProperties&) override {}
};

int Cores() {
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// 1, 2, 4 and every core, widest first.
std::vector<int> JobCounts() {
    std::vector<int> jobs;
    for (int n : {Cores(), 4, 2, 1})
        if (n <= Cores() && std::find(jobs.begin(), jobs.end(), n) == jobs.end()) jobs.push_back(n);
    return jobs;
}

int Matches() {
    return kMatchesPerJob * JobCounts().front();
}

App::Options SweepOptions() {
    App::Options o;
    o.headless = o.autoplay = true;
    o.matches = Matches();
    o.seed = kSeed;
    o.dataDir = (std::filesystem::temp_directory_path() / "tallgrass-bench-sweep").string();
    return o;
}

// The current context, as a sweep's run (and each worker thread) sets up its own.
void PrepareContext() {
    Engine::Log::SetConsoleEnabled(false);
    Engine::Application::SetDataPath(SweepOptions().dataDir);
    Engine::Application::SetHeadless(true);
    Engine::Prefs::Reload();
    Engine::Analytics::SetSink(std::make_shared<NullSink>());
}

void Prepare() {
    PrepareContext();
    App::RegisterScenes();
}

void Sweep(benchmark::State& state) {
    Prepare();
    const App::Options options = SweepOptions();
    const App::WorkerKind kind = state.range(0) == 1 ? App::WorkerKind::Processes : App::WorkerKind::Threads;
    const int jobs = static_cast<int>(state.range(1));
    int played = 0;
    for (auto _ : state) {
        played = 0;
        App::SweepWorkers workers{.jobs = jobs, .kind = kind, .setUp = [] { PrepareContext(); }};
        const bool ok = App::PlayMatches(
            {1, options.matches}, workers,
            [&](int match) { return App::PlaySweepMatch(options, match, App::MatchSeed(kSeed, match)); },
            [&](const App::MatchRecord&) { ++played; });
        if (!ok) state.SkipWithError("a match did not end");
    }
    state.counters["matches"] = played;
    state.counters["matches_per_s"] =
        benchmark::Counter(played, benchmark::Counter::kIsIterationInvariantRate);
}

std::string Row(int kind, int jobs) {
    return fmt::format("Sweep/kind:{}/jobs:{}/iterations:1/real_time", kind, jobs);
}

const char* KindName(int kind) {
    return kind == 1 ? "processes" : "threads";
}

}  // namespace

int main(int argc, char** argv) {
    for (int kind : {1, 0})
        for (int jobs : JobCounts()) {
            if (jobs == 1 && kind == 1) continue;  // one job plays on this thread either way
            benchmark::RegisterBenchmark("Sweep", Sweep)
                ->Args({kind, jobs})
                ->ArgNames({"kind", "jobs"})
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->UseRealTime();
        }
    return Bench::RunWithRatios(
        argc, argv,
        [](const Bench::Medians& m) {
            std::vector<Bench::Ratio> goals;
            const double serial = m.At(Row(0, 1));
            for (int jobs : JobCounts()) {
                if (jobs == 1) continue;
                for (int kind : {0, 1})
                    goals.push_back({fmt::format("sweep/serial ({} {})", jobs, KindName(kind)),
                                     jobs * m.At(Row(kind, jobs)) / serial, 1.25});
                goals.push_back({fmt::format("sweep/threads_vs_processes ({} jobs)", jobs),
                                 m.At(Row(0, jobs)) / m.At(Row(1, jobs)), 1.15});
            }
            return goals;
        },
        3);
}
