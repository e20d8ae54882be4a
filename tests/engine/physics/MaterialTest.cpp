/*
 * Checks how surface materials shape motion, and adds tests for plane ray casts and 2D bodies. One
 * table of mode pairs drives the sliding test, which runs once per row and compares the stopping
 * distance with the friction expected for that pair. The other tests build their own scenes and
 * measure bounce height, drift on a slope or the position after a move.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Plane.h"
#include "engine/physics/RigidBody2D.h"
#include "tests/support/SceneTest.h"

using namespace Engine;
using Mode = PhysicsMaterialCombine;

namespace {

struct CombineCase {
    Mode a, b;
    float expected;  // for 0.2 against 0.6
};

// When the two modes differ, one of them decides for the pair. By these rows Multiply beats
// Average, Minimum beats Multiply, and Maximum beats Minimum and Average, so Minimum with Multiply
// gives 0.2 and not 0.12.
const CombineCase kCombineCases[] = {
    {Mode::Average, Mode::Average, 0.4f},   {Mode::Multiply, Mode::Average, 0.12f},
    {Mode::Average, Mode::Multiply, 0.12f}, {Mode::Minimum, Mode::Multiply, 0.2f},
    {Mode::Maximum, Mode::Minimum, 0.6f},   {Mode::Average, Mode::Maximum, 0.6f},
};

// Sets static and dynamic friction to the same value and uses one mode for both friction and
// bounce. A test that needs them to differ must change the material afterwards.
std::shared_ptr<PhysicsMaterial> MakeMaterial(float friction, Mode mode, float bounce = 0) {
    auto m = std::make_shared<PhysicsMaterial>("Test");
    m->SetDynamicFriction(friction);
    m->SetStaticFriction(friction);
    m->SetFrictionCombine(mode);
    m->SetBounciness(bounce);
    m->SetBounceCombine(mode);
    return m;
}

// Serves TEST_P and TEST_F alike. Only the TEST_P body may call GetParam, since the TEST_F tests
// run without a row.
class MaterialTest : public TestSupport::SceneTest, public ::testing::WithParamInterface<CombineCase> {};

}  // namespace

// A box sliding at 4 m/s under g = 10 stops after v² / (2 μ g): the distance tells the friction
// the world combined for the pair.
TEST_P(MaterialTest, SlidingBoxStopsWhereTheCombinedFrictionSays) {
    const CombineCase c = GetParam();
    EXPECT_NEAR(PhysicsMaterial::Combine(0.2f, c.a, 0.6f, c.b), c.expected, 1e-6f);

    Scene().System<PhysicsWorld>().SetGravity({0, -10, 0});
    SceneObject& floor = Create("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    auto& ground = floor.AddComponent<BoxCollider>();
    ground.SetSize({60, 1, 10});
    ground.SetMaterial(MakeMaterial(0.6f, c.b));
    SceneObject& block = Create("Block");
    block.GetTransform().SetPosition({0, 0.5f, 0});
    auto& body = block.AddComponent<RigidBody>();
    // Without this, friction at the base could tip the block, and the distance would no longer
    // depend on sliding alone.
    body.SetFreezeRotation(true);
    block.AddComponent<BoxCollider>().SetMaterial(MakeMaterial(0.2f, c.a));
    Step(10, 0.02f);  // settle
    body.SetVelocity({4, 0, 0});
    // The slipperiest row, 0.12, needs 4 / (0.12 * 10) = 3.3 s to stop, so 4 s covers the whole
    // table.
    StepSeconds(4.0f, 0.02f);
    EXPECT_NEAR(body.Velocity().x, 0.0f, 1e-3f);
    // For 0.4 this is 16 / 8 = 2 m, and for 0.12 it is 6.67 m, well within the 30 m of floor on
    // that side.
    const float expected = 16.0f / (2 * c.expected * 10);
    EXPECT_NEAR(body.Position().x, expected, expected * 0.08f);
}

INSTANTIATE_TEST_SUITE_P(CombineModes, MaterialTest, ::testing::ValuesIn(kCombineCases));

TEST_F(MaterialTest, BouncinessCombinesToo) {
    auto drop = [&](Mode mode, float x) -> RigidBody& {
        SceneObject& floor = Create("Floor");
        floor.GetTransform().SetPosition({x, -0.5f, 0});
        auto& box = floor.AddComponent<BoxCollider>();
        box.SetSize({2, 1, 2});
        box.SetMaterial(MakeMaterial(0.5f, mode, 0));
        SceneObject& ball = Create("Ball");
        ball.GetTransform().SetPosition({x, 2, 0});
        auto& body = ball.AddComponent<RigidBody>();
        ball.AddComponent<SphereCollider>().SetMaterial(MakeMaterial(0.5f, Mode::Average, 1));
        return body;
    };
    RigidBody& lively = drop(Mode::Maximum, 0);  // max(1, 0): a full bounce
    RigidBody& dead = drop(Mode::Multiply, 5);   // 1 * 0: none
    float highest = 0;
    for (int i = 0; i < 90; ++i) {
        Step(1, 0.02f);
        // The ball starts at 2, above the limit tested below, so the first drop must not count. It
        // lands after about 0.55 s, near step 28, and by step 40 it is on its way up again.
        if (i > 40) highest = std::max(highest, lively.Position().y);
    }
    EXPECT_GT(highest, 1.5f);
    EXPECT_NEAR(dead.Position().y, 0.5f, 0.05f);
}

TEST(PlaneTest, RayCastHitsInFrontOnlyAndNeverWhenParallel) {
    const Plane ground(Vectors::Up, Vector3{0, -0.1f, 0});
    // The stored distance is minus the dot product of normal and point: -(1 * -0.1) = 0.1.
    EXPECT_NEAR(ground.distance, 0.1f, 1e-7f);
    float enter = -1;
    EXPECT_TRUE(ground.Raycast(Ray{{0, 10, 0}, {0, -1, 0}}, enter));
    EXPECT_NEAR(enter, 10.1f, 1e-5f);
    // The direction is normalised, so the returned value is a length along the ray: 5.1 down at 45
    // degrees is about 7.2.
    const Ray slanted{{1, 5, 2}, Math::Normalize(Vector3{1, -1, 0})};
    ASSERT_TRUE(ground.Raycast(slanted, enter));
    EXPECT_NEAR(slanted.GetPoint(enter).y, -0.1f, 1e-5f);
    EXPECT_FALSE(ground.Raycast(Ray{{0, 10, 0}, {1, 0, 0}}, enter));  // parallel
    // The value is written on a miss too: 0 for a parallel ray, negative when the plane lies
    // behind the origin.
    EXPECT_EQ(enter, 0);
    EXPECT_FALSE(ground.Raycast(Ray{{0, 10, 0}, {0, 1, 0}}, enter));  // behind the origin
    EXPECT_LT(enter, 0);
}

TEST_F(MaterialTest, KinematicBody2DMovesToItsTargetAndDynamicOneFalls) {
    SceneObject& mover = Create("Mover");
    mover.GetTransform().SetPosition({0, 0, 4});
    auto& kinematic = mover.AddComponent<RigidBody2D>();
    kinematic.SetIsKinematic(true);
    mover.AddComponent<BoxCollider2D>();
    auto& falling = Create("Falling").AddComponent<RigidBody2D>();
    falling.Object().AddComponent<CircleCollider2D>();
    falling.GetTransform().SetPosition({10, 0, 0});

    Step(1, 0.02f);
    // The 2D target has no depth, so the z of 4 set above must come through the move unchanged.
    kinematic.MovePosition({2, 3});
    Step(1, 0.02f);
    EXPECT_EQ(kinematic.Position(), Vector2(2, 3));
    EXPECT_EQ(mover.GetTransform().Position(), Vector3(2, 3, 4));  // z is left alone
    EXPECT_LT(falling.Position().y, 0.0f);
    EXPECT_LT(falling.Velocity().y, 0.0f);
}

// On a 20 degree slope (tan 20° = 0.36) a block with static friction 0.5 and dynamic 0.2 stays put
// until pushed, then slides on; with static friction 0.2 it slides at once.
TEST_F(MaterialTest, StaticFrictionHoldsARestingBlockUntilItSlides) {
    auto block = [&](float staticFriction, float z) -> RigidBody& {
        // Block and slope share this one material, so averaging gives back the same numbers, 0.5
        // with 0.5 being 0.5.
        auto m = MakeMaterial(0.2f, Mode::Average);
        m->SetStaticFriction(staticFriction);
        SceneObject& slope = Create("Slope");
        slope.GetTransform().SetPositionAndRotation({0, 0, z}, Math::Euler(0, 0, 20));
        auto& ground = slope.AddComponent<BoxCollider>();
        ground.SetSize({20, 1, 2});
        ground.SetMaterial(m);
        SceneObject& o = Create("Block");
        // One unit along the slope's own up axis is half the slope plus half the block, so the
        // block starts just touching the face.
        o.GetTransform().SetPositionAndRotation(slope.GetTransform().TransformPoint({0, 1.0f, 0}),
                                                slope.GetTransform().Rotation());
        auto& body = o.AddComponent<RigidBody>();
        body.SetFreezeRotation(true);
        o.AddComponent<BoxCollider>().SetMaterial(m);
        return body;
    };
    RigidBody& holding = block(0.5f, 0);
    RigidBody& sliding = block(0.2f, 5);
    StepSeconds(1.0f, 0.02f);
    // Taken after a first second of settling, so only drift in the next second is measured.
    const Vector3 rest = holding.Position();
    StepSeconds(1.0f, 0.02f);
    EXPECT_LT(Math::Distance(holding.Position(), rest), 0.01f);
    EXPECT_GT(Math::Magnitude(sliding.Velocity()), 0.5f);

    // The slope's right axis points uphill after the 20 degree turn, so its negative points
    // downhill.
    holding.SetVelocity(holding.GetTransform().Right() * -1.0f);  // a push down the slope
    StepSeconds(1.0f, 0.02f);
    // More than the 1 m/s of the push means the block gained speed: gravity along the slope, 9.81
    // * sin 20 = 3.4, outweighs friction of 0.2 * 9.81 * cos 20 = 1.8.
    EXPECT_GT(Math::Magnitude(holding.Velocity()), 1.0f);  // dynamic friction cannot hold it
}
