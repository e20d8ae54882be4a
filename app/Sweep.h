#pragma once
// Headless --matches as a sweep: every match in a fresh runtime with a seed of its own (see
// SweepPlan.h), spread over --jobs worker processes, the lines printed in match order, the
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

// The map rotation is class-wide and moves on at every load: counts it on so that the next load
// plays the map a run whose rotation count was `rotation` would play.
void AlignMapRotation(const Options& options, int rotation);

// Plays match `match` of a sweep from scene load to its end in a runtime of its own; nothing
// when the match did not end.
std::optional<MatchRecord> PlaySweepMatch(const Options& options, int match, uint64_t seed);

// Plays the matches of `range` with `play`, in `jobs` processes when jobs > 1 (forked from this
// one, which must not have started the engine yet), each taking the next of the GuidedBatches
// as it is free, and hands every record to `done` in match order. Stops at the first match that
// did not end; false then, or when a worker failed.
using PlayMatchFn = std::function<std::optional<MatchRecord>(int match)>;
bool PlayMatches(MatchRange range, int jobs, const PlayMatchFn& play,
                 const std::function<void(const MatchRecord&)>& done);

}  // namespace App
