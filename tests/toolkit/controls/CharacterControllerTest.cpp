/*
 * Checks a character controller's speed curve, ground detection and setup, step by step. Each
 * physics step ends in a callback that records the body's velocity and the grounded flag, and the
 * tests compare these records with exact numbers. Most tests build a ground, add the character,
 * let it settle and then give it a command. The records are cleared before a curve is measured, so
 * that index 0 is the first step after the command.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "tests/support/SceneTest.h"
#include "toolkit/controls/SimpleCharacterController.h"

namespace {

using Engine::Vector3;
using Orlemby::Controls::SimpleCharacterController;

// The expected speeds are worked out for steps of 0.02 s, so the step is set here rather than left
// to the default.
Engine::RuntimeSettings PhysicsSettings() {
    Engine::RuntimeSettings s;
    s.fixedDeltaTime = 0.02f;
    return s;
}

// A capsule character on a static box ground; one frame of 0.02 s is one physics step.
class ControllerTest : public TestSupport::SceneTest {
protected:
    ControllerTest() : SceneTest(PhysicsSettings()) {}

    Engine::BoxCollider& Box(Vector3 center, Vector3 size, Vector3 eulerDegrees = Vector3(0)) {
        auto& object = Create("Box");
        object.GetTransform().SetPositionAndRotation(center, Engine::Math::Euler(eulerDegrees));
        auto& box = object.AddComponent<Engine::BoxCollider>();
        box.SetSize(size);
        return box;
    }

    // The body and the collider go on before the controller, which reports an error when it finds
    // no body. The body and controller members follow the latest character made.
    SimpleCharacterController& Character(Vector3 position) {
        auto& object = Create("Character");
        object.GetTransform().SetPosition(position);
        body = &object.AddComponent<Engine::RigidBody>();
        object.AddComponent<Engine::CapsuleCollider>();
        controller = &object.AddComponent<SimpleCharacterController>();
        // Runs at the end of the controller's fixed update, giving one sample for each physics
        // step.
        controller->OnFixedUpdateCompleted().Add([this] {
            velocities.push_back(body->Velocity());
            grounded.push_back(controller->IsGrounded());
        });
        return *controller;
    }

    // A character settled on a wide flat ground.
    void StandOnFlatGround() {
        // A box 1 high centred at y = -0.5 has its top at y = 0.
        Box({0, -0.5f, 0}, {200, 1, 200});
        Character({0, 1, 0});
        // Half a second to drop and come to rest. The samples of the fall are thrown away below.
        PhysicsSteps(25);
        ASSERT_TRUE(grounded.back());
        Clear();
    }

    // A frame as long as the fixed step, so n frames give n physics steps and n samples.
    void PhysicsSteps(int n) { Step(n, 0.02f); }
    void Clear() {
        velocities.clear();
        grounded.clear();
    }
    std::vector<float> Z() const {
        std::vector<float> z;
        for (Vector3 v : velocities) z.push_back(v.z);
        return z;
    }

    Engine::RigidBody* body = nullptr;
    SimpleCharacterController* controller = nullptr;
    std::vector<Vector3> velocities;
    std::vector<bool> grounded;
};

MATCHER_P(FloatsNear, expected, "") {
    if (arg.size() != expected.size()) return false;
    for (size_t i = 0; i < arg.size(); ++i)
        if (std::abs(arg[i] - expected[i]) > 2e-3f) return false;
    return true;
}

TEST_F(ControllerTest, ReachesFullSpeedOnEighthStepAndStopsInFive) {
    StandOnFlatGround();
    controller->Move({0, 0, 1}, 1);
    PhysicsSteps(8);
    // Speed grows by 0.6667 a step towards 5. Seven steps give 4.6667, and the eighth is cut off
    // at 5 instead of reaching 5.3333.
    EXPECT_THAT(Z(), FloatsNear(std::vector<float>{0.6667f, 1.3333f, 2, 2.6667f, 3.3333f, 4, 4.6667f, 5}));
    Clear();
    controller->Stop();
    PhysicsSteps(6);
    // Stopping takes off 1 a step, so 5 is gone after five steps; the sixth shows that the speed
    // stays at zero and does not turn negative.
    EXPECT_THAT(Z(), FloatsNear(std::vector<float>{4, 3, 2, 1, 0, 0}));
    // Stop ends the movement but keeps the direction last asked for.
    EXPECT_EQ(controller->TargetDirection(), Vector3(0, 0, 1));
}

TEST_F(ControllerTest, ReversalSlowsThroughZeroThenBuildsUp) {
    StandOnFlatGround();
    controller->Move({0, 0, 1}, 1);
    PhysicsSteps(10);
    Clear();
    controller->Move({0, 0, -1}, 1);
    PhysicsSteps(10);
    // Seven steps of 0.6667 bring 5 down to 0.3333. The step across zero then goes to -1, a change
    // of 1.3333, after which the usual 0.6667 a step applies again.
    EXPECT_THAT(Z(), FloatsNear(std::vector<float>{4.3333f, 3.6667f, 3.0f, 2.3333f, 1.6667f, 1.0f, 0.3333f,
                                                   -1.0f, -1.6667f, -2.3333f}));
}

TEST_F(ControllerTest, SmallTurnSnapsOntoTheWantedDirection) {
    StandOnFlatGround();
    controller->Move({0, 0, 1}, 1);
    PhysicsSteps(10);
    Clear();
    const float a = 20 * Engine::Math::Deg2Rad;
    controller->Move({std::sin(a), 0, std::cos(a)}, 1);
    // A single step has to be enough: for 20° the velocity becomes about 1.71 in x and 4.70 in z,
    // still 5 in length.
    PhysicsSteps(1);
    EXPECT_NEAR(velocities[0].x, 5 * std::sin(a), 1e-3f);
    EXPECT_NEAR(velocities[0].z, 5 * std::cos(a), 1e-3f);
}

TEST_F(ControllerTest, SpeedPercentageAndVerticalDirection) {
    StandOnFlatGround();
    controller->Move({3, 7, 0}, 4);  // y dropped, percentage clamped to 1
    EXPECT_EQ(controller->TargetDirection(), Vector3(1, 0, 0));
    // The vector's length of 2 has no effect on speed: half of the base speed 5 is 2.5.
    controller->Move({0, 0, 2}, 0.5f);
    PhysicsSteps(20);
    EXPECT_NEAR(velocities.back().z, 2.5f, 1e-3f);
    // Straight up has no horizontal part: "moving" at rest.
    controller->Move({0, 1, 0}, 1);
    EXPECT_EQ(controller->TargetDirection(), Vector3(0));
    PhysicsSteps(5);
    EXPECT_NEAR(Engine::Math::Magnitude(velocities.back()), 0, 1e-3f);
}

TEST_F(ControllerTest, ZeroTimesReachSpeedAtOnceAndNanSpeedIsRest) {
    Box({0, -0.5f, 0}, {200, 1, 200});
    Character({0, 1, 0});
    // Set before the first physics step, so the whole run uses zero times.
    Engine::Fields::Apply(*controller, {{"_secondsToBaseSpeed", 0.0f}, {"_secondsToStop", 0.0f}});
    PhysicsSteps(25);
    Clear();
    controller->Move({0, 0, 1}, 1);
    PhysicsSteps(1);
    // A NaN percentage must count as zero. If it got through to the velocity, the body would carry
    // NaN from then on.
    controller->Move({0, 0, 1}, std::nanf(""));
    PhysicsSteps(1);
    EXPECT_THAT(Z(), FloatsNear(std::vector<float>{5, 0}));
}

TEST_F(ControllerTest, FallSpeedNeverExceedsLimit) {
    // There is no ground here. At no more than 15 units a second, 60 steps cover at most 18 of the
    // 100 units of height.
    Character({0, 100, 0});
    PhysicsSteps(60);
    ASSERT_FALSE(grounded.back());
    // Downward speed is negative, so staying within the limit means not going below -15.
    for (Vector3 v : velocities) EXPECT_GE(v.y, -15.0f);
    EXPECT_FLOAT_EQ(velocities.back().y, -15.0f);
}

TEST_F(ControllerTest, WalksOffAnEdgeAndFalls) {
    // The ground reaches from z = -2 to 2. Speeding up to 5 and holding it for 40 steps would
    // cover about 3.7 units, well past the edge.
    Box({0, -0.5f, 0}, {4, 1, 4});
    Character({0, 1, 0});
    PhysicsSteps(25);
    const float startY = body->Position().y;
    controller->Move({0, 0, 1}, 1);
    PhysicsSteps(40);
    EXPECT_FALSE(grounded.back());
    EXPECT_GT(body->Position().z, 2.0f);
    EXPECT_LT(body->Position().y, startY - 1.0f);
}

TEST_F(ControllerTest, SteepSlopeIsNotGroundAndSlides) {
    // A 60° ramp: its contact normals have y = 0.5, below cos 50°.
    Box({0, 0, 0}, {4, 1, 20}, {-60, 0, 0});
    Character({0, 4, 0});
    PhysicsSteps(30);
    // The position after 30 steps is the baseline for the slide; the 60 steps after it must lead
    // further down the ramp.
    const Vector3 landed = body->Position();
    PhysicsSteps(60);
    // The records have not been cleared, so the steps of the drop and the landing count as well.
    EXPECT_TRUE(std::none_of(grounded.begin(), grounded.end(), [](bool g) { return g; }));
    // Down the slope, without any Move.
    EXPECT_LT(body->Position().y, landed.y - 1.0f);
    EXPECT_LT(body->Position().z, landed.z - 0.5f);
}

TEST_F(ControllerTest, GentleSlopeIsGroundAndFollowed) {
    Box({0, 0, 0}, {4, 1, 40}, {-20, 0, 0});
    Character({0, 2, 0});
    PhysicsSteps(30);
    ASSERT_TRUE(grounded.back());
    const Vector3 n = controller->GroundNormal();
    // A slope of 20° has a normal with y = cos 20°, about 0.94, which is above the limit of cos
    // 50°, about 0.64.
    EXPECT_NEAR(n.y, std::cos(20 * Engine::Math::Deg2Rad), 1e-2f);
}

TEST_F(ControllerTest, GroundInformationFromContactReports) {
    // The box lies 50 units below the character, so the only contacts here are the reports sent by
    // hand.
    auto& ground = Box({0, -50, 0}, {1, 1, 1});
    Character({0, 0, 0});
    Engine::SceneObject& character = controller->Object();
    // Makes (0, 0.5, s) a unit vector, since 0.25 + 0.75 = 1. Its y of 0.5 is cos 60°.
    const float s = std::sqrt(0.75f);
    // Two flat points: count 2, normal up.
    character.SendCollisionStay(Engine::Collision(ground, {{{0, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}}}));
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_EQ(controller->GroundNormal(), Vector3(0, 1, 0));
    // A report without points changes nothing.
    character.SendCollisionStay(Engine::Collision(ground, {}));
    EXPECT_EQ(controller->GroundNormal(), Vector3(0, 1, 0));
    // A 60° point is not ground: the normal of the last report with points is then zero,
    // while the count still holds the earlier ground points.
    character.SendCollisionEnter(Engine::Collision(ground, {{{0, 0, 0}, {0, 0.5f, s}}}));
    EXPECT_EQ(controller->GroundNormal(), Vector3(0));
    EXPECT_TRUE(controller->IsGrounded());
    // The step clears it all.
    PhysicsSteps(1);
    // With no new contact in that step the character is airborne, and the normal is back at its
    // default, straight up.
    EXPECT_FALSE(controller->IsGrounded());
    EXPECT_EQ(controller->GroundNormal(), Vector3(0, 1, 0));
}

TEST_F(ControllerTest, SetsUpBodyAndMakesMaterial) {
    Character({0, 0, 0});
    EXPECT_FALSE(body->UseGravity());
    EXPECT_EQ(body->Interpolation(), Engine::RigidBodyInterpolation::Interpolate);
    EXPECT_TRUE(body->FreezeRotation());
    // No material was given, so the controller has made one without friction or bounce. The
    // Minimum combine mode takes the lower value of the two touching materials, so the zeros win
    // against whatever the ground has.
    const auto& material = controller->GetComponent<Engine::Collider>()->Material();
    ASSERT_TRUE(material);
    EXPECT_EQ(material->AssetName(), "SimpleCharacterController");
    EXPECT_EQ(material->DynamicFriction(), 0);
    EXPECT_EQ(material->StaticFriction(), 0);
    EXPECT_EQ(material->Bounciness(), 0);
    EXPECT_EQ(material->FrictionCombine(), Engine::PhysicsMaterialCombine::Minimum);
    EXPECT_EQ(material->BounceCombine(), Engine::PhysicsMaterialCombine::Minimum);

    // Negative limits are raised to zero rather than stored.
    controller->SetBaseSpeed(-3);
    EXPECT_EQ(controller->BaseSpeed(), 0);
    controller->SetMaxDownwardVelocity(-1);
    EXPECT_EQ(controller->MaxDownwardVelocity(), 0);
}

TEST_F(ControllerTest, AuthoredMaterialIsKept) {
    auto material = std::make_shared<Engine::PhysicsMaterial>("Ice");
    Load([&](Engine::Scene& scene) {
        auto& object = scene.CreateObject("Character");
        object.AddComponent<Engine::RigidBody>();
        object.AddComponent<Engine::SphereCollider>();
        // Filled in inside the builder, so the controller finds the material in its field instead
        // of making its own.
        Engine::Fields::Apply(object.AddComponent<SimpleCharacterController>(),
                              {{"_physicMaterial", material}});
    });
    // Compares pointers: a copy with the same values would fail.
    EXPECT_EQ(Scene().FindComponent<Engine::Collider>()->Material(), material);
}

TEST_F(ControllerTest, WithoutBodyIsAConfigurationError) {
    Create("Broken").AddComponent<SimpleCharacterController>();
    // The error is logged on adding the component, before a step has run. The count must still be
    // 1 after two steps, so it is not repeated.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    PhysicsSteps(2);  // and nothing worse afterwards
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
}

TEST_F(ControllerTest, TeleportMovesBodyAndResetsVelocity) {
    StandOnFlatGround();
    controller->Move({1, 0, 0}, 1);
    PhysicsSteps(10);
    // The direction (0, 2, 2) is scaled to length 1, about (0, 0.707, 0.707), which is where the
    // square root of 0.5 below comes from. Move would have dropped the y part.
    controller->Teleport({5, 1, 5}, {0, 2, 2}, true);
    // Checked with no step in between: position and velocity change within the call itself.
    EXPECT_EQ(body->Position(), Vector3(5, 1, 5));
    EXPECT_EQ(body->Velocity(), Vector3(0));
    // Teleport keeps the direction's y.
    EXPECT_NEAR(controller->TargetDirection().y, std::sqrt(0.5f), 1e-5f);
}

}  // namespace
