#pragma once
// Headless --matches as a sweep: every match in a fresh runtime with a seed of its own (see
// SweepPlan.h), spread over --jobs worker threads (or processes), the lines printed in match order, the
// summaries merged, and --report written.

#include <cstdint>
#include <functional>
#include <optional>

#include "app/MatchSupervisor.h"
#include "app/SweepPlan.h"

namespace App {

struct Options;

// True when this run's matches are played as a sweep.
bool IsSweep(const Options& options);
int RunSweep(const Options& options);
// --merge-reports: combines shard reports into --report.
int MergeReports(const Options& options);

// The map rotation is kept in the context across loads and moves on at every load: counts it on
// so that the next load plays the map a run whose rotation count was `rotation` would play.
void AlignMapRotation(const Options& options, int rotation);

// Plays match `match` of a sweep from scene load to its end in a runtime of its own; nothing
// when the match did not end.
std::optional<MatchRecord> PlaySweepMatch(const Options& options, int match, uint64_t seed);

using PlayMatchFn = std::function<std::optional<MatchRecord>(int match)>;
using WorkerSetUp = std::function<void()>;

enum class WorkerKind { Threads, Processes };
struct SweepWorkers {
    int jobs = 1;
    WorkerKind kind = WorkerKind::Threads;
    // Threads only: run on each worker thread, in the engine context it plays in, before its
    // first match (a forked process starts from a copy of this one's instead).
    WorkerSetUp setUp = [] {};
};

// Plays the matches of `range` with `play`, in `workers.jobs` workers when that is more than one
// (threads, or processes forked from this one, which must not have started the engine yet), each
// taking the next of the GuidedBatches as it is free, and hands every record to `done` in match
// order. Stops at the first match that did not end; false then, or when a worker failed.
bool PlayMatches(MatchRange range, const SweepWorkers& workers, const PlayMatchFn& play,
                 const std::function<void(const MatchRecord&)>& done);

}  // namespace App
