/*
 * Checks rotation of a 2D point around a pivot and an integer modulus with its edge cases.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/math/Math.h"
#include "toolkit/utilities/MathUtility.h"

using Engine::Vector2;
using Orlemby::Utilities::MathUtility;

TEST(MathUtility, RotateAround) {
    // Angles are in degrees and turn counterclockwise.
    const Vector2 a = MathUtility::RotateAround({1, 0}, 90, {0, 0});
    EXPECT_NEAR(a.x, 0, 1e-6f);
    EXPECT_NEAR(a.y, 1, 1e-6f);
    const Vector2 b = MathUtility::RotateAround({2, 1}, 180, {1, 1});
    EXPECT_NEAR(b.x, 0, 1e-6f);
    EXPECT_NEAR(b.y, 1, 1e-6f);
}

TEST(MathUtility, Mod) {
    struct Case {
        int k, n, expected;
    };
    // A negative remainder gets n added once: -1 gives -1 + 5 = 4, and -5 with -3 gives -2 - 3 =
    // -5. A zero n returns k. INT_MIN % -1 overflows in C++, so it needs its own answer.
    const Case cases[] = {{-1, 5, 4},   {7, 5, 2},  {-10, 5, 0},      {3, 0, 3},       {0, 0, 0},
                          {-5, -3, -5}, {9, -1, 0}, {INT_MIN, -1, 0}, {INT_MIN, 7, 5}, {4, 5, 4}};
    for (const Case& c : cases) EXPECT_EQ(MathUtility::Mod(c.k, c.n), c.expected) << c.k << " mod " << c.n;
}
