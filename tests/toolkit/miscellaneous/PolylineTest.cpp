/*
 * Checks a chain of points measured by its length: lookups by distance or by fraction of the
 * total, projection of outside points, edits and refused input. Several tests share one L-shaped
 * chain whose answers can be worked out by hand. Computed points are compared with a tolerance,
 * while segment numbers, point counts and error texts must match exactly. The last tests turn to
 * chains with zero-length segments, where dividing by the length would give NaN, and to the static
 * helpers that need no chain.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/miscellaneous/Polyline.h"

using Engine::Vector3;
using Orlemby::Miscellaneous::Polyline;

namespace {
// Compares each axis on its own and without stopping, so one run reports every axis that is off;
// `what` names the case inside a loop.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what = {}) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// E has to be named by the caller, F is deduced. An exception of an unrelated type is not caught
// here and fails the test through gtest, so both the type and the exact text are checked.
template <class E, class F>
void ExpectError(F&& call, const char* message) {
    try {
        call();
        ADD_FAILURE() << "no error, expected " << message;
    } catch (const E& e) {
        EXPECT_STREQ(e.what(), message);
    }
}

// An L with legs of 3 and 4, so the running distances are 0, 3 and 7 and the corner sits at
// distance 3.
Polyline Corner() {
    return Polyline({0, 0, 0}, {3, 0, 0}, {{3, 4, 0}});
}
}  // namespace

TEST(Polyline, CornerChainEvaluations) {
    const Polyline line = Corner();
    EXPECT_EQ(line.Count(), 3);
    EXPECT_FLOAT_EQ(line.Length(), 7);
    EXPECT_EQ(line.Distances(), (std::vector<float>{0, 3, 7}));
    // Distance 3 is the end of segment 0 and the start of segment 1; here the earlier one answers.
    // Distances outside 0 to 7 fall to the first or last segment.
    EXPECT_EQ(line.GetSegmentByDistance(3), 0);
    EXPECT_EQ(line.GetSegmentByDistance(-10), 0);
    EXPECT_EQ(line.GetSegmentByDistance(100), 1);
    // The percentage is a fraction of the length: 0.9 of 7 is 6.3, past the corner at 3.
    EXPECT_EQ(line.GetSegmentByPercentage(0.9f), 1);

    struct Case {
        float distance;
        Vector3 position, direction;
    };
    // Distance 5 lies 2 into the second leg of 4, so halfway up it at (3, 2, 0). Out of range, -2
    // and 70 stop at the ends but keep the direction of the end segment.
    const Case cases[] = {{5, {3, 2, 0}, {0, 1, 0}},       {6, {3, 3, 0}, {0, 1, 0}},
                          {1.5f, {1.5f, 0, 0}, {1, 0, 0}}, {-2, {0, 0, 0}, {1, 0, 0}},
                          {70, {3, 4, 0}, {0, 1, 0}},      {3, {3, 0, 0}, {1, 0, 0}}};
    for (const Case& c : cases) {
        ExpectNear(line.EvaluatePositionByDistance(c.distance), c.position, std::to_string(c.distance));
        ExpectNear(line.EvaluateDirectionByDistance(c.distance), c.direction, std::to_string(c.distance));
    }
    ExpectNear(line.EvaluatePositionByPercentage(2), {3, 4, 0});
    ExpectNear(line.EvaluatePositionByPercentage(-1), {0, 0, 0});
    ExpectNear(line.EvaluatePositionByPercentage(5.0f / 7.0f), {3, 2, 0});
    ExpectNear(line.EvaluateDirectionByPercentage(0.1f), {1, 0, 0});
    EXPECT_FLOAT_EQ(line.GetLengthBetween(2, 0), line.GetLengthBetween(0, 2));
    EXPECT_FLOAT_EQ(line.GetSegmentLength(1), 4);
}

TEST(Polyline, BisectionProbesTheMiddleSegmentFirst) {
    const Polyline line({0, 0, 0}, {1, 0, 0}, {{2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    // A joint belongs to whichever neighbour is probed first. With segments 0 to 3 the first probe
    // is 1, which spans 1 to 2 inclusive and so takes both its joints; distance 3 goes right and
    // meets segment 2 before segment 3. Another probing order would change these numbers.
    const int expected[] = {0, 1, 1, 2, 3};  // distances 0 to 4
    for (int d = 0; d <= 4; ++d)
        EXPECT_EQ(line.GetSegmentByDistance(static_cast<float>(d)), expected[d]) << d;
}

TEST(Polyline, Projection) {
    const Polyline line = Corner();
    struct Case {
        Vector3 query, point;
        float distance, percentage;
        int segment;
    };
    // The first query lands 2 up the second leg, so its distance is 3 + 2 = 5 and its percentage
    // 5/7. Queries beyond an end are clamped to that end point.
    const Case cases[] = {
        {{5, 2, 0}, {3, 2, 0}, 5, 5.0f / 7.0f, 1},
        {{-1, 0, 0}, {0, 0, 0}, 0, 0, 0},
        {{9, 9, 9}, {3, 4, 0}, 7, 1, 1},
        {{1, -3, 2}, {1, 0, 0}, 1, 1.0f / 7.0f, 0},
        {{4, -1, 0}, {3, 0, 0}, 3, 3.0f / 7.0f, 0},  // equally near both segments: the earlier wins
    };
    for (const Case& c : cases) {
        const auto p = line.Project(c.query);
        ExpectNear(p.Point(), c.point);
        EXPECT_NEAR(p.Distance(), c.distance, 1e-5f);
        EXPECT_NEAR(p.Percentage(), c.percentage, 1e-5f);
        EXPECT_EQ(p.ClosestSegment(), c.segment);
    }
}

TEST(Polyline, ItemWritesOnlyRealChangesAndReverse) {
    Polyline line = Corner();
    // A change of about 1e-6 counts as none, so the point and the length both stay as they were.
    line.SetItem(2, {3, 4.000001f, 0});
    EXPECT_EQ(line.Item(2), Vector3(3, 4, 0));
    EXPECT_FLOAT_EQ(line.Length(), 7);
    line.SetItem(2, {3, 8, 0});
    EXPECT_FLOAT_EQ(line.Length(), 11);
    line.SetItem(2, {3, 4, 0});

    // The distances are measured afresh from the new start: the leg of 4 now comes first, giving
    // 0, 4, 7 instead of 0, 3, 7.
    line.Reverse();
    EXPECT_EQ(line.Distances(), (std::vector<float>{0, 4, 7}));
    EXPECT_EQ(line[0], Vector3(3, 4, 0));
    std::vector<Vector3> walked(line.begin(), line.end());
    EXPECT_EQ(walked, (std::vector<Vector3>{{3, 4, 0}, {3, 0, 0}, {0, 0, 0}}));
}

TEST(Polyline, Errors) {
    ExpectError<std::invalid_argument>(
        [] {
            Polyline(std::vector<Vector3>{{1, 2, 3}});
        },
        "A Polyline needs to contain at least two points.");
    Polyline line = Corner();
    // A refused Set leaves the chain whole.
    ExpectError<std::invalid_argument>([&] { line.Set(std::vector<Vector3>{}); },
                                       "A Polyline needs to contain at least two points.");
    EXPECT_EQ(line.Count(), 3);
    EXPECT_FLOAT_EQ(line.Length(), 7);

    ExpectError<std::out_of_range>([&] { line.Item(3); }, "Trying to access a point outside the Polyline.");
    ExpectError<std::out_of_range>([&] { line.SetItem(3, {}); },
                                   "Trying to access a point outside the Polyline.");
    EXPECT_THROW(line.Item(-1), std::out_of_range);
    EXPECT_THROW(line.SetItem(-1, {}), std::out_of_range);
    // Three points have indices 0 to 2 but form only segments 0 and 1, so the two limits differ by
    // one.
    EXPECT_THROW(line.GetLengthBetween(0, 3), std::out_of_range);
    EXPECT_THROW(line.GetSegmentLength(2), std::out_of_range);
    // NaN fails every ordered comparison, so no segment can contain it; it must end in an error
    // and not in an arbitrary segment.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ExpectError<std::runtime_error>([&] { line.EvaluatePositionByDistance(nan); }, "Segment not found!");
    ExpectError<std::runtime_error>([&] { line.GetSegmentByPercentage(nan); }, "Segment not found!");
}

TEST(Polyline, DegenerateChainsHaveDefinedAnswers) {
    // A repeated point makes a zero-length segment in the middle.
    const Polyline kinked({0, 0, 0}, {2, 0, 0}, {{2, 0, 0}, {2, 2, 0}});
    // The distances are 0, 2, 2, 4, so all three segments touch distance 2, the empty one
    // included. Interpolating inside that one would be 0/0, yet the shared point is expected.
    ExpectNear(kinked.EvaluatePositionByDistance(2), {2, 0, 0});
    ExpectNear(kinked.EvaluatePositionByDistance(3), {2, 1, 0});
    const auto p = kinked.Project({2.5f, -1, 0});
    ExpectNear(p.Point(), {2, 0, 0});
    EXPECT_FLOAT_EQ(p.Distance(), 2);

    const Polyline point({1, 1, 1}, {1, 1, 1});
    EXPECT_EQ(point.Length(), 0);
    for (float d : {-1.0f, 0.0f, 1.0f}) {
        ExpectNear(point.EvaluatePositionByDistance(d), {1, 1, 1});
        // With no extent there is no direction, so the zero vector is the answer instead of a
        // normalised NaN.
        EXPECT_EQ(point.EvaluateDirectionByDistance(d), Vector3(0));
    }
    const auto q = point.Project({5, 5, 5});
    ExpectNear(q.Point(), {1, 1, 1});
    EXPECT_EQ(q.Percentage(), 0);
    EXPECT_EQ(q.Distance(), 0);
    EXPECT_EQ(Polyline::ClosestPercentageToLine({1, 1, 1}, {1, 1, 1}, {4, 0, 0}), 0);
}

TEST(Polyline, StaticLineAndSegmentHelpers) {
    const Vector3 s1{0, 0, 0}, s2{2, 0, 0};
    // The line is endless, so 3 along a span of 2 gives 1.5; the segment versions below clamp the
    // same fraction to the range 0 to 1.
    EXPECT_FLOAT_EQ(Polyline::ClosestPercentageToLine(s1, s2, {3, 5, 0}), 1.5f);
    ExpectNear(Polyline::ClosestPointToLine(s1, s2, {3, 5, 0}), {3, 0, 0});
    EXPECT_FLOAT_EQ(Polyline::ClosestPercentageToSegment(s1, s2, {3, 5, 0}), 1);
    ExpectNear(Polyline::ClosestPointToSegment(s1, s2, {-3, 5, 0}), {0, 0, 0});
}
