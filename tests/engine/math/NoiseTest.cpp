/*
 * Tests PerlinNoise in two ways: a sweep over a grid checks range, spread and smoothness, and
 * chosen points check the lattice value, the period and fixed results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"

namespace {

using Engine::Math::PerlinNoise;

TEST(Noise, StaysWithinZeroToOneAndVariesSmoothly) {
    float lowest = 1, highest = 0, steepest = 0;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 200; ++j) {
            // The sweep runs from -9 to about 18.3 in x and -7 to about 15.5 in y, so it covers
            // both signs and many places within the cells.
            const float x = i * 0.137f - 9, y = j * 0.113f - 7;
            const float n = PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            lowest = std::min(lowest, n);
            highest = std::max(highest, n);
            // A change below 5e-3 over a move of 1e-3 keeps the slope under about 5 per unit.
            steepest = std::max({steepest, std::fabs(PerlinNoise(x + 1e-3f, y) - n),
                                 std::fabs(PerlinNoise(x, y + 1e-3f) - n)});
        }
    }
    EXPECT_LT(lowest, 0.25f);  // it really varies...
    EXPECT_GT(highest, 0.75f);
    EXPECT_LT(steepest, 5e-3f);  // ...without jumps
}

TEST(Noise, IsOneHalfOnTheLatticeRepeatsEvery256AndKeepsItsValues) {
    for (const float x : {0.0f, 1.0f, -3.0f, 17.0f})
        for (const float y : {0.0f, 2.0f, -5.0f}) EXPECT_FLOAT_EQ(PerlinNoise(x, y), 0.5f);
    // These fractions are exact in binary, so shifting by 256 loses no digits.
    for (const float x : {0.25f, 3.5f, -7.125f}) {
        const float y = 1.75f;
        EXPECT_FLOAT_EQ(PerlinNoise(x + 256, y), PerlinNoise(x, y));
        EXPECT_FLOAT_EQ(PerlinNoise(x, y - 256), PerlinNoise(x, y));
    }
    // The shaker and other seeded effects depend on these exact values.
    EXPECT_NEAR(PerlinNoise(0.5f, 0.5f), 0.25f, 1e-6f);
    EXPECT_NEAR(PerlinNoise(3.7f, -1.2f), 0.351771891f, 1e-6f);
    EXPECT_NEAR(PerlinNoise(-10.3f, 42.9f), 0.52578187f, 1e-6f);
    // Swapping x and y must matter: the noise is no mirror image across the diagonal.
    EXPECT_NE(PerlinNoise(0.3f, 0.7f), PerlinNoise(0.7f, 0.3f));
}

}  // namespace
