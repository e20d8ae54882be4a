#pragma once
// Which matches a sweep plays and with which seeds. Every match has a seed of its own, derived
// from the run's seed and its number, and starts from a fresh runtime, so a match plays the same
// whichever process or shard plays it and whatever was played before it.

#include <cstdint>
#include <vector>

namespace App {

// The matches first..last (numbered from 1); empty when last < first.
class MatchRange {
public:
    MatchRange() = default;
    MatchRange(int first, int last) : _first(first), _last(last) {}
    int First() const { return _first; }
    int Last() const { return _last; }
    int Count() const { return _last >= _first ? _last - _first + 1 : 0; }
    bool Empty() const { return Count() == 0; }
    bool Contains(int match) const { return match >= _first && match <= _last; }
    bool operator==(const MatchRange&) const = default;

private:
    int _first = 1;
    int _last = 0;
};

// The index-th (from 1) of count contiguous slices of range, their sizes differing by one at
// most. Slices of one range are disjoint and cover it.
MatchRange Slice(MatchRange range, int index, int count);

// The seed match number `match` of a run seeded with runSeed plays with.
uint64_t MatchSeed(uint64_t runSeed, int match);

// The runs of consecutive matches `jobs` workers take from range one after another, in match
// order: each a share of what is still left, so the first are long (fewer hand-outs) and the last
// are single matches, and the workers' last runs end close together (guided scheduling). They
// are disjoint and cover range; none when range is empty.
std::vector<MatchRange> GuidedBatches(MatchRange range, int jobs);

// Worker processes for a sweep of this many matches when --jobs is not given: one per core once
// the matches are many enough to keep them busy, else one.
int DefaultJobs(int matches, int cores);

// Sorted, with touching and overlapping ranges joined.
std::vector<MatchRange> Coalesce(std::vector<MatchRange> ranges);

}  // namespace App
