/*
 * Checks small geometry helpers: axis vectors, rotation of a point about a pivot, an integer
 * modulus, and a comparer that sorts points by their direction from an origin. The comparer tests
 * look at it from three sides: the complete sorted order, the symmetry that sorting relies on, and
 * the static bearing test with its tie-break by distance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <vector>

#include "engine/math/Math.h"
#include "toolkit/enums/AxisExtensions.h"
#include "toolkit/miscellaneous/CounterClockwiseComparer.h"
#include "toolkit/utilities/MathUtility.h"

using Engine::Vector2;
using Engine::Vector3;
using Orlemby::Enums::Axis;
using Orlemby::Enums::AxisExtensions;
using Orlemby::Miscellaneous::CounterClockwiseComparer;
using Orlemby::Utilities::MathUtility;

TEST(AxisExtensions, UnitVectorsAndScaling) {
    struct Case {
        Axis axis;
        Vector3 unit;
    };
    const Case cases[] = {{Axis::Forward, {0, 0, 1}}, {Axis::Backward, {0, 0, -1}}, {Axis::Right, {1, 0, 0}},
                          {Axis::Left, {-1, 0, 0}},   {Axis::Up, {0, 1, 0}},        {Axis::Down, {0, -1, 0}}};
    for (const Case& c : cases) {
        EXPECT_EQ(AxisExtensions::ToVector3(c.axis), c.unit) << static_cast<int>(c.axis);
        EXPECT_EQ(AxisExtensions::Scale(c.axis, 2.0f), c.unit * 2.0f);
    }
    EXPECT_EQ(AxisExtensions::Scale(Axis::Down, 2), Vector3(0, -2, 0));
    // The vector keeps only its z part, with the sign of the axis: 5 * -1 = -5.
    EXPECT_EQ(AxisExtensions::Scale(Vector3(3, 4, 5), Axis::Backward), Vector3(0, 0, -5));
    EXPECT_EQ(AxisExtensions::Scale(Vector3(3, 4, 5), Axis::Left), Vector3(-3, 0, 0));
}

TEST(AxisExtensions, ValuesOutsideTheSixAxesAreRefused) {
    for (int bad : {6, -1}) {
        const Axis axis = static_cast<Axis>(bad);
        // The unary plus gives the three lambdas one common function pointer type, which the
        // braced list needs.
        for (auto call :
             {+[](Axis a) { AxisExtensions::ToVector3(a); }, +[](Axis a) { AxisExtensions::Scale(a, 1); },
              +[](Axis a) { AxisExtensions::Scale(Vector3(1), a); }}) {
            try {
                call(axis);
                ADD_FAILURE() << "no error for " << bad;
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "Invalid axis");
            }
        }
    }
}

TEST(MathUtility, RotateAround) {
    const Vector2 a = MathUtility::RotateAround({1, 0}, 90, {0, 0});
    EXPECT_NEAR(a.x, 0, 1e-6f);
    EXPECT_NEAR(a.y, 1, 1e-6f);
    // Relative to the pivot (1, 1) the point is (1, 0); half a turn makes it (-1, 0), and adding
    // the pivot back gives (0, 1).
    const Vector2 b = MathUtility::RotateAround({2, 1}, 180, {1, 1});
    EXPECT_NEAR(b.x, 0, 1e-6f);
    EXPECT_NEAR(b.y, 1, 1e-6f);
}

TEST(MathUtility, Mod) {
    struct Case {
        int k, n, expected;
    };
    // The expected values match adding n once to a negative remainder: -1 % 5 is -1, plus 5 is 4;
    // -5 % -3 is -2, plus -3 is -5. A divisor of 0 gives k back. INT_MIN with -1 is listed because
    // the plain % operator overflows there.
    const Case cases[] = {{-1, 5, 4},   {7, 5, 2},  {-10, 5, 0},      {3, 0, 3},       {0, 0, 0},
                          {-5, -3, -5}, {9, -1, 0}, {INT_MIN, -1, 0}, {INT_MIN, 7, 5}, {4, 5, 4}};
    for (const Case& c : cases) EXPECT_EQ(MathUtility::Mod(c.k, c.n), c.expected) << c.k << " mod " << c.n;
}

TEST(CounterClockwiseComparer, SortsNinePointsCounterClockwiseNearestFirst) {
    std::vector<Vector2> points{{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}, {2, 0}};
    // The order begins just past the +y direction and turns counter-clockwise through left, down
    // and right, with (0, 1) itself last. (1, 0) and (2, 0) share a direction, so the nearer one
    // comes first.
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
    // Each point occurs twice, so equal points have to end up side by side at 2i and 2i + 1.
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(doubled[2 * i], expected[i]);
        EXPECT_EQ(doubled[2 * i + 1], expected[i]);
    }
}

TEST(CounterClockwiseComparer, CompareIsAntisymmetricAndEqualPointsCompareEqual) {
    const CounterClockwiseComparer comparer({1, 2});
    EXPECT_EQ(comparer.Origin(), Vector2(1, 2));
    EXPECT_EQ(comparer.Compare({3, 3}, {3, 3}), 0);
    // Seen from (1, 2), the points (1, 3) and (1, 4) share a direction, as do (2, 2) and (2.5, 2),
    // so the tie-break by distance is covered too. std::sort needs this symmetry; with a
    // contradictory comparer its behaviour is undefined.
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
    // The points differ by about a millionth in y and still count as equal, so the comparison is
    // approximate.
    EXPECT_EQ(CounterClockwiseComparer::IsCounterClockwise({1, 1}, {1, 1.000001f}, {0, 0}), 0);
    // On the same bearing distance decides: the nearer first argument gives 1, and swapping the
    // two gives -1.
    EXPECT_EQ(CounterClockwiseComparer::IsCounterClockwise({1, 1}, {2, 2}, {0, 0}), 1);
    EXPECT_EQ(CounterClockwiseComparer::IsCounterClockwise({2, 2}, {1, 1}, {0, 0}), -1);
}
