#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Math.h"

namespace {

using namespace Engine::Math;

struct MoveCase {
    float current, target, maxDelta, expected;
};

TEST(ScalarMath, MoveTowardsStepsByMaxDeltaAndStopsOnTheTarget) {
    const MoveCase cases[] = {
        {0, 10, 3, 3},    // a step towards
        {10, 0, 3, 7},    // downwards too
        {0, 10, 20, 10},  // never past the target
        {9, 10, 1, 10},   // exactly reaching it
        {5, 5, 1, 5},     // already there
        {0, 10, -2, -2},  // a negative step moves away
        {0, 10, 0, 0},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target << " by " << c.maxDelta);
        EXPECT_FLOAT_EQ(MoveTowards(c.current, c.target, c.maxDelta), c.expected);
    }
}

TEST(ScalarMath, MoveTowardsAngleTakesTheShortWayRound) {
    EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 5), 355);  // through 360, not back through 180
    EXPECT_FLOAT_EQ(MoveTowardsAngle(10, 350, 5), 5);
    EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 30), 10);  // within reach: exactly the target
}

// Runs SmoothDamp for `seconds` in steps of `dt`; returns the value and the last velocity.
struct Damped {
    float value, velocity, highest;
};
Damped Damp(float from, float to, float smoothTime, float seconds, float dt, float maxSpeed = Infinity) {
    Damped d{from, 0, from};
    for (int i = 0; i < static_cast<int>(std::lround(seconds / dt)); ++i) {
        d.value = SmoothDamp(d.value, to, d.velocity, smoothTime, dt, maxSpeed);
        d.highest = std::max(d.highest, d.value);
    }
    return d;
}

TEST(ScalarMath, SmoothDampFollowsACriticallyDampedSpring) {
    // A critically damped spring with omega = 2 / smoothTime, starting at rest, has
    // (1 + omega t) e^(-omega t) of the distance left at time t.
    for (const float dt : {0.001f, 0.02f}) {
        SCOPED_TRACE(dt);
        const Damped d = Damp(0, 10, 0.5f, 0.5f, dt);
        EXPECT_NEAR(10 - d.value, 10 * 3 * std::exp(-2.0f), 0.1f);
        EXPECT_GT(d.velocity, 0);
    }
    // Going down mirrors going up.
    EXPECT_NEAR(Damp(10, 0, 0.5f, 0.5f, 0.02f).value, 10 - Damp(0, 10, 0.5f, 0.5f, 0.02f).value, 1e-4f);
}

TEST(ScalarMath, SmoothDampSettlesOnTheTargetWithoutOvershoot) {
    for (const float dt : {0.005f, 0.02f, 0.1f, 5.0f}) {
        SCOPED_TRACE(dt);
        const Damped d = Damp(0, 10, 0.3f, 20, dt);
        EXPECT_LE(d.highest, 10.0f);
        EXPECT_NEAR(d.value, 10, 1e-3f);
        EXPECT_NEAR(d.velocity, 0, 1e-2f);
    }
    // A step that would pass the target lands on it with no velocity left.
    float velocity = 50;
    EXPECT_FLOAT_EQ(SmoothDamp(9.9f, 10, velocity, 0.1f, 1.0f), 10);
    EXPECT_FLOAT_EQ(velocity, 0);
}

TEST(ScalarMath, SmoothDampHonoursMaxSpeedAndAZeroStep) {
    // Capped at 2 units per second, one second covers at most about 2 units.
    const Damped capped = Damp(0, 100, 0.2f, 1, 0.01f, 2);
    EXPECT_GT(capped.value, 1.0f);
    EXPECT_LE(capped.value, 2.05f);

    float velocity = 3;
    EXPECT_FLOAT_EQ(SmoothDamp(4, 10, velocity, 0.3f, 0), 4);  // no time, no move
    EXPECT_FLOAT_EQ(velocity, 3);

    // A zero smooth time is taken as a tiny one, not a division by zero.
    velocity = 0;
    const float snapped = SmoothDamp(0, 10, velocity, 0, 0.02f);
    EXPECT_TRUE(std::isfinite(snapped));
    EXPECT_NEAR(snapped, 10, 1e-3f);
}

TEST(ScalarMath, SmoothDampAngleTurnsTheShortWay) {
    float velocity = 0;
    float angle = 350;
    for (int i = 0; i < 200; ++i) angle = SmoothDampAngle(angle, 10, velocity, 0.2f, 0.02f);
    EXPECT_NEAR(angle, 370, 1e-2f);  // 20 degrees on, not 340 back
}

}  // namespace
