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

MatchRange Batch(MatchRange range, int size, int index) {
    if (size < 1 || index < 0) throw std::out_of_range("Batch: size must be 1 or more and index 0 or more");
    const int64_t first = range.First() + int64_t{size} * index;
    if (first > range.Last()) return {};
    return {static_cast<int>(first), static_cast<int>(std::min<int64_t>(first + size - 1, range.Last()))};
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
