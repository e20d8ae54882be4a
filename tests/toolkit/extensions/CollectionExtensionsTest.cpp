/*
 * Checks random picking and shuffling of collections, including the messages logged for empty
 * input and bad ranges. The fixture seeds the generator before each test and captures the log, so
 * the results repeat and the messages can be compared exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "toolkit/extensions/CollectionExtensions.h"

using Engine::LogLevel;
using Orlemby::Extensions::CollectionExtensions;

namespace {
class RandomHelpers : public ::testing::Test {
protected:
    void SetUp() override { Engine::Random::InitState(7); }
    Engine::LogCapture log;
};

// Each value equals its index, so an element that moved is easy to spot.
std::vector<int> Iota(int n) {
    std::vector<int> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = i;
    return v;
}
}  // namespace

TEST_F(RandomHelpers, GetRandomItem) {
    // With pointers as items, the default value returned for an empty collection is null.
    const std::vector<int*> none;
    EXPECT_EQ(CollectionExtensions::GetRandomItem(none), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Requesting random item from an empty collection, returning default(T)."));
    log.Clear();
    EXPECT_EQ(CollectionExtensions::GetRandomItem(std::list<std::string>{"only"}), "only");
    // Any enumerable collection; every item can come out.
    const std::set<int> collection{3, 5, 9};
    std::set<int> seen;
    // Sixty draws from three items make a missing one extremely unlikely, and the fixed seed keeps
    // the outcome the same on every run.
    for (int i = 0; i < 60; ++i) seen.insert(CollectionExtensions::GetRandomItem(collection));
    EXPECT_EQ(seen, collection);
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(RandomHelpers, ShuffleRanges) {
    struct Case {
        int minIndex, maxIndex;
        int firstMoved, endMoved;  // only positions in [firstMoved, endMoved) may change
        const char* error;
    };
    // Reversed bounds are swapped before they are checked: (5, 2) shuffles [2, 5), and (4, -1)
    // reports -1 as the minimum. The maximum is exclusive, so 10 is valid for ten items and 11 is
    // not. For (10, 12) both bounds are too large, but only the minimum is reported.
    const Case cases[] = {
        {5, 2, 2, 5, nullptr},
        {3, 3, 0, 0, nullptr},
        {0, 10, 0, 10, nullptr},
        {0, 11, 0, 0, "'maxIndex' (exclusive) parameter is out of range: 11"},
        {-1, 4, 0, 0, "'minIndex' (inclusive) parameter is out of range: -1"},
        {4, -1, 0, 0, "'minIndex' (inclusive) parameter is out of range: -1"},
        {10, 12, 0, 0, "'minIndex' (inclusive) parameter is out of range: 10"},
    };
    for (const Case& c : cases) {
        // One shuffle can happen to restore the original order, one time in six for three items,
        // so a change is looked for across all twenty attempts.
        bool changed = false;
        for (int attempt = 0; attempt < 20; ++attempt) {
            log.Clear();
            std::vector<int> list = Iota(10);
            CollectionExtensions::Shuffle(list, c.minIndex, c.maxIndex);
            for (int i = 0; i < 10; ++i) {
                if (i >= c.firstMoved && i < c.endMoved) continue;
                EXPECT_EQ(list[static_cast<size_t>(i)], i) << c.minIndex << ".." << c.maxIndex;
            }
            // Sorting back to 0..9 proves that no item was lost or duplicated.
            std::vector<int> sorted = list;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, Iota(10));
            changed = changed || list != Iota(10);
            if (c.error) {
                EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{c.error});
            } else {
                EXPECT_EQ(log.Count(LogLevel::Error), 0);
            }
        }
        EXPECT_EQ(changed, c.endMoved > c.firstMoved) << c.minIndex << ".." << c.maxIndex;
    }
}

TEST_F(RandomHelpers, ShortListsAreNeverShuffledNorReported) {
    // These ranges would be errors for a longer list; with fewer than two items there is nothing
    // to shuffle, so they aren't reported.
    for (auto [lo, hi] : {std::pair{-5, 9}, {0, 1}, {3, -2}}) {
        std::vector<int> one{42};
        CollectionExtensions::Shuffle(one, lo, hi);
        EXPECT_EQ(one, std::vector<int>{42});
    }
    std::vector<int> empty;
    CollectionExtensions::Shuffle(empty);
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(RandomHelpers, WholeListShuffleIsAPermutation) {
    std::vector<int> list = Iota(8);
    CollectionExtensions::Shuffle(list);
    // Holds reliably because of the fixed seed; a random order of eight items matches the original
    // once in 40320.
    EXPECT_NE(list, Iota(8));
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, Iota(8));
}
