/*
 * Checks that random draws exhaust the array before repeating, that a draw can be cut short, and
 * that an empty array throws. The fixture reseeds the shared engine generator before each test, so
 * results do not depend on the tests run earlier.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "toolkit/miscellaneous/ArrayRandomizer.h"

using Orlemby::Miscellaneous::ArrayRandomizer;

namespace {
class RandomHelpers : public ::testing::Test {
protected:
    void SetUp() override { Engine::Random::InitState(7); }
};

std::vector<int> Iota(int n) {
    std::vector<int> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = i;
    return v;
}
}  // namespace

TEST_F(RandomHelpers, ArrayRandomizerDrawsEachItemOncePerDraw) {
    for (int seed = 0; seed < 20; ++seed) {
        Engine::Random::InitState(static_cast<uint64_t>(seed));
        std::vector<std::string> items{"a", "b", "c"};
        ArrayRandomizer<std::string> randomizer(items);
        // No NewDraft() separates the two rounds, so the fourth call must begin a new draw by
        // itself. A repeat within a round would leave fewer than three names in the set.
        for (int draw = 0; draw < 2; ++draw) {
            std::set<std::string> seen;
            for (int i = 0; i < 3; ++i) seen.insert(randomizer.GetRandomItem());
            EXPECT_EQ(seen.size(), 3u) << "seed " << seed << " draw " << draw;
        }
        // The caller's array is reordered in place, never resized.
        std::sort(items.begin(), items.end());
        EXPECT_EQ(items, (std::vector<std::string>{"a", "b", "c"}));
    }
}

TEST_F(RandomHelpers, NewDraftLetsItemsOfTheInterruptedDrawComeAgain) {
    std::vector<int> items = Iota(2);
    ArrayRandomizer<int> randomizer(items);
    bool repeated = false;
    for (int attempt = 0; attempt < 50 && !repeated; ++attempt) {
        const int first = randomizer.GetRandomItem();
        randomizer.NewDraft();
        repeated = randomizer.GetRandomItem() == first;
        // Discards the half-used draw, so the next attempt again starts with both items available.
        randomizer.NewDraft();
    }
    EXPECT_TRUE(repeated);
}

TEST_F(RandomHelpers, ArrayRandomizerOnAnEmptyArrayThrows) {
    std::vector<int> empty;
    // Construction accepts the empty array; the throw is expected from the draw.
    ArrayRandomizer<int> randomizer(empty);
    EXPECT_THROW(randomizer.GetRandomItem(), std::out_of_range);
}
