#include "app/Sweep.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <random>

#include "app/App.h"
#include "app/SweepReport.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "game/MapManager.h"
#include "game/Settings.h"

namespace App {

namespace {
constexpr const char* kLevelKey = "Level";

void Print(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

SweepKey KeyOf(const Options& options, uint64_t seed) {
    return {seed, options.matches, options.role.empty() ? "alternate" : options.role, options.autoplay,
            options.fixedDt};
}

int JobsFor(const Options& options, MatchRange slice) {
    if (options.jobs > 0) return options.jobs;
    // Where the platform has no processes (the browser) it has no threads either: every match
    // plays on this one.
    if (!Engine::Platform::HasProcesses()) return 1;
    return DefaultJobs(slice.Count(), static_cast<int>(Engine::Platform::HardwareThreads()));
}

// Workers keep their own copy of the level counter, so each writes only its own wins: the parent
// writes the sum once they are done, as a run in one process would have.
void AddWinsToLevel(int levelBefore, int64_t wins) {
    Engine::Prefs::Reload();
    const int64_t level = std::min<int64_t>(levelBefore + wins, std::numeric_limits<int>::max());
    Engine::Prefs::SetInt(kLevelKey, static_cast<int>(level));
}

// Each worker also counted the map rotation on in its own copy, and the last to save won. The
// parent, which played nothing, counts on from where the run began over the matches played, in
// order, as one process playing them would have, and keeps that.
void StoreMapRotation(const Options& options, const std::vector<MatchRecord>& played) {
    for (const MatchRecord& record : played) {
        AlignMapRotation(options, record.index - 1);
        MapManager::SetReloadCount(MapManager::ReloadCount() + 1);
    }
    Settings::SetMapRotation(MapManager::ReloadCount());
}
}  // namespace

bool IsSweep(const Options& options) {
    return options.headless && options.matches > 0 && options.demo.empty() && options.screenshot.empty() &&
           options.frames == 0 && options.record.empty() && options.replay.empty();
}

int RunSweep(const Options& options) {
    // Without --seed the run still has one seed, from entropy, so its matches are told apart.
    const uint64_t seed =
        options.seed ? *options.seed : (uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
    const MatchRange slice = Slice({1, options.matches}, options.shardIndex, options.shardCount);
    const int jobs = JobsFor(options, slice);
    const int levelBefore = Engine::Prefs::GetInt(kLevelKey, 1, 0, std::numeric_limits<int>::max());

    MatchTally tally;
    SweepWorkers workers{.jobs = jobs,
                         .kind = options.workerProcesses ? WorkerKind::Processes : WorkerKind::Threads};
    // A worker thread starts its context as this run started its own, in the same data folder.
    Options worker = options;
    worker.dataDir = Engine::Application::DataPath().string();
    workers.setUp = [&worker] { PrepareContext(worker); };
    const bool ok = PlayMatches(
        slice, workers, [&](int match) { return PlaySweepMatch(options, match, MatchSeed(seed, match)); },
        [&](const MatchRecord& record) {
            tally.Add(record);
            Print(MatchLine(record));
        });
    if (!tally.Records().empty()) {
        Print(tally.SummaryLine());
        for (const std::string& line : tally.MapLines()) Print(line);
    }
    if (jobs > 1 && slice.Count() > 1) {
        int64_t wins = 0;
        for (const MatchRecord& r : tally.Records()) wins += r.win ? 1 : 0;
        AddWinsToLevel(levelBefore, wins);
        StoreMapRotation(options, tally.Records());
    }
    bool written = true;
    if (!options.report.empty())
        written = SweepReport(KeyOf(options, seed), slice, tally.Records()).Write(options.report);
    if (!ok)
        Engine::Log::Error(
            fmt::format("The sweep stopped after {} of {} matches", tally.Records().size(), slice.Count()));
    if (!ok || !written) return 1;
    // Progress or analytics that could not be kept (logged once when it happened).
    return Engine::Application::SaveFailed() ? kExitSaveFailed : 0;
}

int MergeReports(const Options& options) {
    std::vector<SweepReport> parts;
    try {
        for (const std::string& file : options.mergeReports) parts.push_back(SweepReport::Read(file));
        const SweepReport merged = SweepReport::Merge(parts, options.mergeReports);
        return merged.Write(options.report) ? 0 : 1;
    } catch (const ReportError& e) {
        std::fprintf(stderr, "tallgrass: %s\n", e.what());
        return 1;
    }
}

}  // namespace App
