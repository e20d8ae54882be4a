/*
 * Checks movement and rotation components against hand-computed results. Most tests set fields by
 * name, step the scene with a chosen frame time, and compare position, speed or angle. Frame times
 * are large so that ramps and turns finish in a few steps. The rotator tests for travelled
 * distance need a step at the starting position before the move they measure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "tests/support/ExpectNear.h"
#include "tests/support/SceneTest.h"
#include "toolkit/miscellaneous/AutoRotator.h"
#include "toolkit/miscellaneous/DistanceRotator.h"
#include "toolkit/miscellaneous/Motor.h"

using Engine::Vector3;
using Orlemby::Miscellaneous::AutoRotator;
using Orlemby::Miscellaneous::DistanceRotator;
using Orlemby::Miscellaneous::Motor;
namespace Math = Engine::Math;
using TestSupport::ExpectNear;

namespace {

class MotionTest : public TestSupport::SceneTest {
protected:
    Motor& MakeMotor(std::initializer_list<std::pair<std::string_view, Engine::FieldValue>> fields) {
        auto& motor = Add<Motor>("Mover");
        Engine::Fields::Apply(motor, fields);
        return motor;
    }
};

TEST_F(MotionTest, MotorAcceleratesAndStopsLinearly) {
    auto& motor = MakeMotor({{"_speed", 4.0f}, {"_secondsToSpeed", 2.0f}, {"_secondsToStop", 1.0f}});
    // The command's length of 5 does not raise the speed, which still tops out at 4.
    motor.Move({0, 0, 5});
    std::vector<float> speeds;
    float z = 0;
    for (int i = 0; i < 5; ++i) {
        Step(1, 0.5f);
        speeds.push_back(motor.CurrentSpeed());
        // The distance covered uses the speed reached in this step, not the one before it.
        EXPECT_NEAR(motor.Position().z - z, motor.CurrentSpeed() * 0.5f, 1e-5f);
        z = motor.Position().z;
    }
    motor.Stop();
    for (int i = 0; i < 3; ++i) {
        Step(1, 0.5f);
        speeds.push_back(motor.CurrentSpeed());
    }
    // Speeding up gains 4 / 2 = 2 per second, so 1 per half-second step until the cap of 4.
    // Stopping loses 4 / 1 per second, so 2 per step until 0.
    EXPECT_EQ(speeds, (std::vector<float>{1, 2, 3, 4, 4, 2, 0, 0}));
    EXPECT_FLOAT_EQ(motor.Position().z, 0.5f * (1 + 2 + 3 + 4 + 4 + 2));
    EXPECT_EQ(motor.Position().x, 0);
}

TEST_F(MotionTest, MotorDegenerateSpeedsAndFrameTimesStayFinite) {
    struct Case {
        float speed, toSpeed;
        float dt;
        float expectedSpeed;
    };
    // Zero ramp time means full speed at once, even in a frame of zero length, where a real ramp
    // makes no progress. The rows with zeros would expose a 0 / 0 as NaN.
    const Case cases[] = {{3, 0, 0.5f, 3}, {0, 0, 0.5f, 0}, {0, 2, 0.5f, 0}, {3, 0, 0, 3}, {3, 1, 0, 0}};
    for (const Case& c : cases) {
        auto& motor = MakeMotor({{"_speed", c.speed}, {"_secondsToSpeed", c.toSpeed}});
        motor.Move({1, 0, 0});
        Step(1, c.dt);
        EXPECT_EQ(motor.CurrentSpeed(), c.expectedSpeed) << c.speed << " " << c.toSpeed << " " << c.dt;
        EXPECT_TRUE(std::isfinite(motor.Position().x));
        // Removes the mover at once, so the next case starts with a new motor at rest.
        Scene().DestroyImmediate(motor.Object());
    }
    // Negative values authored through fields read back as 0, just like those passed to a setter.
    auto& clamped = MakeMotor({{"_speed", -2.0f}, {"_secondsToStop", -1.0f}});
    EXPECT_EQ(clamped.Speed(), 0);
    clamped.SetSecondsToSpeed(-3);
    EXPECT_EQ(clamped.SecondsToSpeed(), 0);
    EXPECT_EQ(clamped.SecondsToStop(), 0);
}

TEST_F(MotionTest, MotorFrozenAxisKeepsItsCoordinate) {
    auto& motor = MakeMotor({{"_speed", 2.0f}, {"_freezePositionY", true}});
    motor.Move({0, 1, 1});
    Step(1, 0.5f);
    // The direction is normalised before y is dropped and is not rescaled afterwards, so z
    // advances 0.707 rather than 1.
    ExpectNear(motor.Position(), {0, 0, 2 * 0.5f * 0.70710678f});
}

TEST_F(MotionTest, MotorTurnsAtMostTheTurnStepPerUpdate) {
    auto& motor = MakeMotor({{"_speed", 1.0f}, {"_forwardAllign", true}, {"_maxDegreesDelta", 90.0f}});
    motor.Move({0, 0, -1});
    Step(1, 0.1f);
    // Facing -z takes a 180 degree turn. The limit counts per update, not per second, so a 0.1
    // second step still turns the full 90 and two steps finish it.
    EXPECT_NEAR(Math::Angle(motor.Rotation(), Engine::QuaternionIdentity), 90, 1e-3f);
    Step(1, 0.1f);
    ExpectNear(motor.GetTransform().Forward(), {0, 0, -1});
    // Without _moveAlongForward the motion follows the command, not the facing.
    EXPECT_NEAR(motor.Position().z, -0.2f, 1e-5f);
}

TEST_F(MotionTest, MotorMovesAKinematicBodyInPhysicsSteps) {
    auto& object = Create("Body");
    object.AddComponent<Engine::SphereCollider>();
    auto& body = object.AddComponent<Engine::RigidBody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    auto& motor = object.AddComponent<Motor>();
    Engine::Fields::Apply(motor, {{"_speed", 2.0f}});
    motor.Move({1, 0, 0});
    Step(50, 0.02f);
    // 50 steps of 0.02 seconds at speed 2 make 2 units. The tolerance admits one missing step of
    // 0.04.
    EXPECT_NEAR(body.Position().x, 2, 0.05f);
    EXPECT_NEAR(motor.Position().x, body.Position().x, 1e-6f);
}

TEST_F(MotionTest, DistanceRotatorRollsLikeABall) {
    auto& rotator = Add<DistanceRotator>("Ball");
    // Lets the rotator take note of its starting position, so the next step measures just the move
    // made below.
    Step();
    // A quarter turn over pi / 4 means a circumference of pi, so the radius in effect here is 0.5.
    const float d = Math::Pi / 4;
    rotator.GetTransform().SetPosition({d, 0, 0});
    Step();
    ExpectNear(rotator.GetTransform().Rotation() * Vector3(1, 0, 0),
               Math::AngleAxis(90, {0, 0, -1}) * Vector3(1, 0, 0));
    EXPECT_NEAR(Math::Angle(rotator.GetTransform().Rotation(), Engine::QuaternionIdentity), 90, 1e-3f);

    // Straight along the down direction: no axis, no turn.
    const auto before = rotator.GetTransform().Rotation();
    rotator.GetTransform().SetPosition({d, -3, 0});
    Step();
    EXPECT_EQ(rotator.GetTransform().Rotation(), before);
}

TEST_F(MotionTest, DistanceRotatorRadiusModes) {
    auto& rotator = Add<DistanceRotator>("Ball");
    rotator.SetRadius(-2);
    EXPECT_EQ(rotator.Radius(), 2);
    struct Case {
        int mode;
        Vector3 scale;
        float radius;
    };
    // Mode 0 uses the radius set above. Modes 1, 2 and 3 take half the absolute x, y or z scale: y
    // 3 gives 1.5 and z -4 gives 2. The x scale of 0 gives radius 0, which must cause no turn.
    const Case cases[] = {{0, {1, 1, 1}, 2}, {2, {1, 3, 1}, 1.5f}, {3, {1, 1, -4}, 2}, {1, {0, 1, 1}, 0}};
    for (const Case& c : cases) {
        Engine::Fields::Apply(rotator, {{"_radiusMode", c.mode}});
        rotator.GetTransform().SetLocalScale(c.scale);
        rotator.GetTransform().SetPosition({0, 0, 0});
        Step();
        // Moving back to the origin may itself have rolled the object, so that turn is wiped
        // before the measured move.
        rotator.GetTransform().SetRotation(Engine::QuaternionIdentity);
        // A quarter turn over a quarter of the circumference.
        rotator.GetTransform().SetPosition({0, 0, (c.radius == 0 ? 1 : c.radius) * Math::Pi / 2});
        Step();
        const float angle = Math::Angle(rotator.GetTransform().Rotation(), Engine::QuaternionIdentity);
        EXPECT_NEAR(angle, c.radius == 0 ? 0 : 90, 1e-2f) << "mode " << c.mode;
    }
}

TEST_F(MotionTest, AutoRotatorSpinsAboutTheVerticalAxis) {
    auto& world = Add<AutoRotator>("World");
    auto& self = Add<AutoRotator>("Self");
    for (auto* r : {&world, &self}) r->GetTransform().SetRotation(Math::Euler(0, 0, 90));
    Engine::Fields::Apply(world, {{"_rotationSpeed", 90.0f}});
    Engine::Fields::Apply(self, {{"_rotationSpeed", 90.0f}, {"_rotationSpace", 1}});
    // Taken before the step. Both objects share the same tilt, so it serves as the starting up
    // axis for either one.
    const Vector3 selfUp = self.GetTransform().Up();
    Step(1, 1.0f);
    // About world +y the tilted up axis swings round; about its own up it stays put.
    ExpectNear(world.GetTransform().Up(), Math::AngleAxis(90, {0, 1, 0}) * selfUp);
    ExpectNear(self.GetTransform().Up(), selfUp);
    EXPECT_NEAR(Math::Angle(self.GetTransform().Rotation(), Math::Euler(0, 0, 90)), 90, 1e-3f);
}

}  // namespace
