#include <gtest/gtest.h>

#include "engine/math/Math.h"

namespace {

using namespace Engine;
using namespace Engine::Math;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(VectorMath, MoveTowardsStepsAlongTheLineAndStopsOnTheTarget) {
    const Vector3 target(3, 4, 0);  // 5 away from the origin
    struct Case {
        float maxDelta;
        Vector3 expected;
    } const cases[] = {
        {1, {0.6f, 0.8f, 0}}, {5, target},
        {50, target},         {-1, {-0.6f, -0.8f, 0}},  // a negative step moves away
        {0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxDelta);
        ExpectNear(MoveTowards(Vector3(0), target, c.maxDelta), c.expected);
    }
    ExpectNear(MoveTowards(target, target, 1), target);  // no direction: no division by zero
    const Vector2 flat = MoveTowards(Vector2(1, 1), Vector2(1, 3), 0.5f);
    EXPECT_FLOAT_EQ(flat.x, 1);
    EXPECT_FLOAT_EQ(flat.y, 1.5f);
}

TEST(VectorMath, SmoothDampApproachesOnTheLineWithoutPassingTheTarget) {
    const Vector3 from(0), to(6, 0, 8);
    Vector3 position = from, velocity(0);
    float along = 0;
    for (int i = 0; i < 500; ++i) {
        position = SmoothDamp(position, to, velocity, 0.3f, 0.02f);
        // Straight on the line from start to target, never beyond it.
        EXPECT_LT(Magnitude(glm::cross(position, to)), 1e-5f * Magnitude(position) * Magnitude(to) + 1e-6f);
        const float now = glm::dot(position, to) / 100.0f;
        EXPECT_GE(now, along - 1e-6f);
        EXPECT_LE(now, 1.0f);
        along = now;
    }
    ExpectNear(position, to);

    // The same spring as the scalar one, component by component, when nothing is capped.
    Vector3 v(0);
    float sv = 0;
    const Vector3 step = SmoothDamp(from, to, v, 0.5f, 0.02f);
    EXPECT_NEAR(step.z, SmoothDamp(0, 8, sv, 0.5f, 0.02f), 1e-5f);

    // Capped speed: the distance covered in one second stays near the cap.
    position = from;
    velocity = Vector3(0);
    for (int i = 0; i < 100; ++i) position = SmoothDamp(position, to * 10.0f, velocity, 0.2f, 0.01f, 2);
    EXPECT_LE(Magnitude(position), 2.05f);
    EXPECT_GT(Magnitude(position), 1.0f);
}

}  // namespace
