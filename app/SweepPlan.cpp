#include "app/SweepPlan.h"

#include <algorithm>
#include <stdexcept>

namespace App {

namespace {
// A run of this many matches is a sweep worth spreading.
constexpr int kSpreadFrom = 16;

uint64_t SplitMix64(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
}  // namespace

MatchRange Slice(MatchRange range, int index, int count) {
    if (count < 1 || index < 1 || index > count) throw std::out_of_range("Slice: index must be in 1..count");
    const int64_t n = range.Count();
    const int64_t begin = range.First() + n * (index - 1) / count;
    const int64_t last = range.First() + n * index / count - 1;
    return {static_cast<int>(begin), static_cast<int>(last)};
}

std::vector<MatchRange> GuidedBatches(MatchRange range, int jobs) {
    if (jobs < 1) throw std::out_of_range("GuidedBatches: jobs must be 1 or more");
    // Half of an even share of what is left: a worker that takes a run late still finishes it
    // about when the others finish theirs, however the lengths of the matches vary.
    const int64_t share = 2 * int64_t{jobs};
    std::vector<MatchRange> batches;
    for (int64_t first = range.First(); first <= range.Last();) {
        const int64_t left = int64_t{range.Last()} - first + 1;
        const int64_t size = std::max<int64_t>(1, (left + share - 1) / share);
        batches.emplace_back(static_cast<int>(first), static_cast<int>(first + size - 1));
        first += size;
    }
    return batches;
}

uint64_t MatchSeed(uint64_t runSeed, int match) {
    // Two rounds, so that neighbouring run seeds and neighbouring matches share no streams.
    return SplitMix64(SplitMix64(runSeed) ^ static_cast<uint64_t>(match));
}

int DefaultJobs(int matches, int cores) {
    if (matches < kSpreadFrom || cores < 2) return 1;
    return std::min(cores, matches);
}

std::vector<MatchRange> Coalesce(std::vector<MatchRange> ranges) {
    std::erase_if(ranges, [](const MatchRange& r) { return r.Empty(); });
    std::sort(ranges.begin(), ranges.end(),
              [](const MatchRange& a, const MatchRange& b) { return a.First() < b.First(); });
    std::vector<MatchRange> out;
    for (const MatchRange& r : ranges) {
        if (!out.empty() && r.First() - 1 <= out.back().Last())
            out.back() = {out.back().First(), std::max(out.back().Last(), r.Last())};
        else
            out.push_back(r);
    }
    return out;
}

}  // namespace App
