#include <gtest/gtest.h>

#include <set>

#include "app/SweepPlan.h"

namespace {

using App::MatchRange;

TEST(SweepPlan, SlicesAreDisjointCoverTheRangeAndDifferByOneAtMost) {
    const std::vector<std::pair<MatchRange, int>> cases = {
        {{1, 1000}, 15}, {{1, 7}, 3}, {{1, 2}, 5}, {{11, 20}, 4}, {{1, 1}, 1}, {{1, 2147483647}, 7}};
    for (const auto& [range, count] : cases) {
        int64_t covered = 0;
        int64_t expectedFirst = range.First();
        int smallest = range.Count(), largest = 0;
        for (int i = 1; i <= count; ++i) {
            const MatchRange s = App::Slice(range, i, count);
            if (s.Empty()) continue;
            EXPECT_EQ(s.First(), expectedFirst) << "slice " << i << " of " << count;
            expectedFirst = int64_t{s.Last()} + 1;
            covered += s.Count();
            smallest = std::min(smallest, s.Count());
            largest = std::max(largest, s.Count());
        }
        EXPECT_EQ(covered, range.Count());
        EXPECT_EQ(expectedFirst - 1, range.Last());
        if (count <= range.Count()) {
            EXPECT_LE(largest - smallest, 1);
        }
    }
    EXPECT_THROW(App::Slice({1, 4}, 0, 2), std::out_of_range);
    EXPECT_THROW(App::Slice({1, 4}, 3, 2), std::out_of_range);
}

// Workers take batches by number until one comes back empty: the batches must cover the range
// in order, each full but the last, also where the numbers run out of int.
TEST(SweepPlan, BatchesCoverTheRangeInOrderThenComeBackEmpty) {
    const std::vector<std::pair<MatchRange, int>> cases = {
        {{1, 1000}, 3}, {{1, 7}, 3}, {{1, 2}, 5}, {{11, 20}, 1}, {{2147483640, 2147483647}, 3}};
    for (const auto& [range, size] : cases) {
        int64_t expectedFirst = range.First();
        int index = 0;
        for (MatchRange b = App::Batch(range, size, index); !b.Empty();
             b = App::Batch(range, size, ++index)) {
            EXPECT_EQ(b.First(), expectedFirst) << "batch " << index << " of " << size;
            EXPECT_TRUE(b.Count() == size || b.Last() == range.Last()) << "batch " << index;
            expectedFirst = int64_t{b.Last()} + 1;
        }
        EXPECT_EQ(expectedFirst - 1, range.Last());
        EXPECT_TRUE(App::Batch(range, size, index + 1000).Empty());
    }
    EXPECT_THROW(App::Batch({1, 4}, 0, 0), std::out_of_range);
}

TEST(SweepPlan, EveryMatchOfEveryRunGetsAnOwnSeed) {
    std::set<uint64_t> seeds;
    for (uint64_t run : {0ull, 1ull, 2ull, ~0ull})
        for (int match = 1; match <= 200; ++match) seeds.insert(App::MatchSeed(run, match));
    EXPECT_EQ(seeds.size(), 4u * 200u);
    EXPECT_EQ(App::MatchSeed(42, 7), App::MatchSeed(42, 7));
}

TEST(SweepPlan, JobsDefaultToTheCoresOnlyForLongRuns) {
    EXPECT_EQ(App::DefaultJobs(1, 15), 1);
    EXPECT_EQ(App::DefaultJobs(10, 15), 1);
    EXPECT_EQ(App::DefaultJobs(1000, 15), 15);
    EXPECT_EQ(App::DefaultJobs(1000, 1), 1);
}

TEST(SweepPlan, CoalesceJoinsTouchingAndOverlappingRanges) {
    const auto joined = App::Coalesce({{7, 9}, {1, 3}, {4, 5}, {8, 12}, {20, 19}, {15, 15}});
    const std::vector<MatchRange> expected = {{1, 5}, {7, 12}, {15, 15}};
    EXPECT_EQ(joined, expected);
}

}  // namespace
