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

// Workers take the runs by number until they run out: the runs must cover the range in order,
// shrink as it empties and end in single matches, so that no worker is left with a long run
// while the others are done; also where the numbers run out of int.
TEST(SweepPlan, GuidedBatchesCoverTheRangeInOrderAndShrinkToSingleMatches) {
    const std::vector<std::pair<MatchRange, int>> cases = {{{1, 1000}, 15}, {{1, 1000}, 1},
                                                           {{1, 7}, 3},     {{1, 2}, 5},
                                                           {{11, 20}, 2},   {{2147483600, 2147483647}, 4}};
    for (const auto& [range, jobs] : cases) {
        SCOPED_TRACE(std::to_string(range.First()) + ".." + std::to_string(range.Last()) + " on " +
                     std::to_string(jobs));
        const std::vector<MatchRange> batches = App::GuidedBatches(range, jobs);
        int64_t expectedFirst = range.First();
        for (size_t i = 0; i < batches.size(); ++i) {
            EXPECT_EQ(batches[i].First(), expectedFirst) << "batch " << i;
            ASSERT_FALSE(batches[i].Empty()) << "batch " << i;
            if (i > 0) {
                EXPECT_LE(batches[i].Count(), batches[i - 1].Count()) << "batch " << i;
            }
            // Never more than an even share of what is left: whoever takes it is done about when
            // the others are done with what remains.
            const int64_t left = int64_t{range.Last()} - expectedFirst + 1;
            EXPECT_LE(batches[i].Count(), std::max<int64_t>(1, (left + jobs - 1) / jobs)) << "batch " << i;
            expectedFirst = int64_t{batches[i].Last()} + 1;
        }
        EXPECT_EQ(expectedFirst - 1, range.Last());
        EXPECT_EQ(batches.back().Count(), 1);
    }
    // Long sweeps are handed out in far fewer runs than matches.
    EXPECT_LT(App::GuidedBatches({1, 1000}, 15).size(), 200u);
    EXPECT_TRUE(App::GuidedBatches({1, 0}, 4).empty());
    EXPECT_THROW(App::GuidedBatches({1, 4}, 0), std::out_of_range);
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
