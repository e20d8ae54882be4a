/*
 * Pins the order the comparer gives to points around an origin, first through the standard sorts,
 * then through Compare and the static bearing test. The sorts rely on a consistent order, which is
 * why antisymmetry is checked separately.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/math/Math.h"
#include "toolkit/miscellaneous/CounterClockwiseComparer.h"

using Engine::Vector2;
using Orlemby::Miscellaneous::CounterClockwiseComparer;

TEST(CounterClockwiseComparer, SortsNinePointsCounterClockwiseNearestFirst) {
    std::vector<Vector2> points{{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}, {2, 0}};
    // The order starts just past +y, turns through -x, -y and +x, and ends on +y itself. (1, 0)
    // and (2, 0) share a bearing, so the nearer one comes first.
    const std::vector<Vector2> expected{{-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1},
                                        {1, 0},  {2, 0},  {1, 1},   {0, 1}};
    const CounterClockwiseComparer comparer({0, 0});
    // Every starting order sorts the same way, duplicates included.
    for (int rotation = 0; rotation < 9; ++rotation) {
        std::vector<Vector2> input = points;
        std::rotate(input.begin(), input.begin() + rotation, input.end());
        std::sort(input.begin(), input.end(), comparer);
        EXPECT_EQ(input, expected) << "rotation " << rotation;
    }
    std::vector<Vector2> doubled = points;
    doubled.insert(doubled.end(), points.begin(), points.end());
    std::stable_sort(doubled.begin(), doubled.end(), comparer);
    // Each point occurs twice, so expected[i] fills slots 2i and 2i + 1: (1, 0), at index 5, lands
    // in 10 and 11.
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(doubled[2 * i], expected[i]);
        EXPECT_EQ(doubled[2 * i + 1], expected[i]);
    }
}

TEST(CounterClockwiseComparer, CompareIsAntisymmetricAndEqualPointsCompareEqual) {
    const CounterClockwiseComparer comparer({1, 2});
    EXPECT_EQ(comparer.Origin(), Vector2(1, 2));
    EXPECT_EQ(comparer.Compare({3, 3}, {3, 3}), 0);
    // Relative to the origin (1, 2), {1, 3} and {1, 4} share a bearing, as do {2, 2} and {2.5, 2},
    // so distance ties are covered too.
    const Vector2 ring[] = {{1, 3}, {1, 1}, {0, 2}, {2, 2}, {1, 4}, {0, 0}, {2.5f, 2}};
    for (Vector2 a : ring)
        for (Vector2 b : ring)
            if (a != b) {
                EXPECT_EQ(comparer.Compare(a, b), -comparer.Compare(b, a));
            }
}

TEST(CounterClockwiseComparer, IsCounterClockwiseByBearing) {
    EXPECT_EQ(CounterClockwiseComparer::IsCounterClockwise({0, 1}, {1, 0}, {0, 0}), 1);
    EXPECT_EQ(CounterClockwiseComparer::IsCounterClockwise({1, 0}, {0, 1}, {0, 0}), -1);
    // A y difference of about 0.000001 counts as the same point and gives 0.
    EXPECT_EQ(CounterClockwiseComparer::IsCounterClockwise({1, 1}, {1, 1.000001f}, {0, 0}), 0);
    EXPECT_EQ(CounterClockwiseComparer::IsCounterClockwise({1, 1}, {2, 2}, {0, 0}), 1);
    EXPECT_EQ(CounterClockwiseComparer::IsCounterClockwise({2, 2}, {1, 1}, {0, 0}), -1);
}
