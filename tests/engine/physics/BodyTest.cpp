/*
 * Drives rigid bodies through a small test scene and checks how forces, gravity, drag,
 * constraints, teleports, sleep and mesh ground show up in their state. The tests build their
 * objects, let the scene step, then read velocity and position back from the body. Bodies come
 * from one helper that turns gravity off, so a test that needs a fall must switch it on itself.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "tests/support/SceneTest.h"

using namespace Engine;

namespace {

class BodyTest : public TestSupport::SceneTest {
protected:
    RigidBody& Ball(float mass, Vector3 at = Vector3{0}) {
        SceneObject& o = Create("Ball");
        o.GetTransform().SetPosition(at);
        auto& body = o.AddComponent<RigidBody>();
        body.SetMass(mass);
        body.SetUseGravity(false);
        o.AddComponent<SphereCollider>();
        return body;
    }
};

struct ForceCase {
    ForceMode mode;
    float mass;
    float velocityAfterOneStep;  // for 10 units along +x over one 0.02 s step
};

}  // namespace

TEST_F(BodyTest, ForceModesScaleWithMassAndStepAsTheyShould) {
    // With 10 units for 0.02 s, Force gives 10 / mass * 0.02, so mass 10 ends at 0.02.
    // Acceleration leaves out the mass, Impulse leaves out the time (10 / 10 = 1), and
    // VelocityChange leaves out both.
    const ForceCase cases[] = {
        {ForceMode::Force, 1, 0.2f},        {ForceMode::Force, 10, 0.02f},
        {ForceMode::Acceleration, 1, 0.2f}, {ForceMode::Acceleration, 10, 0.2f},
        {ForceMode::Impulse, 10, 1.0f},     {ForceMode::VelocityChange, 10, 10.0f},
    };
    std::vector<RigidBody*> bodies;
    for (size_t i = 0; i < std::size(cases); ++i) bodies.push_back(&Ball(cases[i].mass, {i * 3.0f, 0, 0}));
    Step(1, 0.02f);  // built
    for (size_t i = 0; i < std::size(cases); ++i) bodies[i]->AddForce({10, 0, 0}, cases[i].mode);
    Step(1, 0.02f);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NEAR(bodies[i]->Velocity().x, cases[i].velocityAfterOneStep, 1e-4f) << "case " << i;
    // A force lasts one step only.
    Step(1, 0.02f);
    // Case 2 is the acceleration on mass 1. Had it still acted in the second step, the speed would
    // be 0.4.
    EXPECT_NEAR(bodies[2]->Velocity().x, 0.2f, 1e-4f);
}

TEST_F(BodyTest, GravityDragAndFrozenAxes) {
    RigidBody& falling = Ball(1, {0, 10, 0});
    falling.SetUseGravity(true);
    RigidBody& floating = Ball(1, {5, 10, 0});
    RigidBody& dragged = Ball(1, {10, 10, 0});
    dragged.SetDrag(5);
    dragged.SetVelocity({4, 0, 0});
    RigidBody& spinning = Ball(1, {15, 10, 0});
    // Gravity is on for this body, so only the frozen y position can hold it at 10. Of the spin
    // (3, 2, 1) only the y part may survive.
    spinning.SetConstraints(RigidBodyConstraints::FreezeRotationX | RigidBodyConstraints::FreezeRotationZ |
                            RigidBodyConstraints::FreezePositionY);
    spinning.SetAngularDrag(0);
    spinning.SetAngularVelocity({3, 2, 1});
    spinning.SetUseGravity(true);

    StepSeconds(1.0f, 0.02f);
    // 50 steps of 0.02 s at 9.81 add up to 9.81 m/s.
    EXPECT_NEAR(falling.Velocity().y, -9.81f, 0.05f);
    EXPECT_EQ(floating.Position(), Vector3(5, 10, 0));
    EXPECT_LT(dragged.Velocity().x, 0.05f);  // 4 / (1 + 5 * 0.02)^50
    EXPECT_GT(dragged.Velocity().x, 0.0f);
    EXPECT_NEAR(spinning.Position().y, 10.0f, 1e-5f);
    EXPECT_NEAR(spinning.AngularVelocity().x, 0.0f, 1e-5f);
    EXPECT_NEAR(spinning.AngularVelocity().z, 0.0f, 1e-5f);
    EXPECT_GT(spinning.AngularVelocity().y, 1.5f);

    // World gravity changes reach bodies that use it and no others.
    Scene().System<PhysicsWorld>().SetGravity({0, 0, 0});
    // Read after gravity is set to zero. Five more steps under the old gravity would add about
    // 0.98 m/s, far outside the tolerance.
    const Vector3 v = falling.Velocity();
    Step(5, 0.02f);
    EXPECT_NEAR(falling.Velocity().y, v.y, 1e-4f);
}

TEST_F(BodyTest, MovedTransformTeleportsTheBodyAndSleepingBodiesWake) {
    Create("Floor").AddComponent<BoxCollider>().SetSize({10, 1, 10});
    RigidBody& body = Ball(1, {0, 3, 0});
    body.SetUseGravity(true);
    StepSeconds(0.2f, 0.02f);
    body.GetTransform().SetPosition({2, 5, 0});
    Step(1, 0.02f);
    EXPECT_NEAR(body.Position().x, 2.0f, 1e-5f);
    EXPECT_LT(body.Position().y, 5.0f);
    // The fall so far gives about 2 m/s, or 0.04 in one step, so the body must lie just below the
    // new height of 5.
    EXPECT_GT(body.Position().y, 4.9f);

    body.Sleep();
    EXPECT_TRUE(body.IsSleeping());
    // The body is put to sleep in mid-air, so it would fall if the steps still moved it.
    const Vector3 resting = body.Position();
    Step(10, 0.02f);
    EXPECT_EQ(body.Position(), resting);
    body.WakeUp();
    Step(10, 0.02f);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_LT(body.Position().y, resting.y);
}

TEST_F(BodyTest, TriangleMeshGroundHoldsBodiesAndSurvivesCloning) {
    SceneObject& ground = Create("Ground");
    auto& mesh = ground.AddComponent<MeshCollider>();
    // Two triangles share the diagonal from corner 0 to corner 2. Both are wound so that their
    // cross product points up, towards the falling balls.
    mesh.SetMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3});
    // Index 1 has no vertex in a list of one. The throw must leave the earlier mesh in place,
    // since the clone and both landings below depend on it.
    EXPECT_THROW(mesh.SetMesh({{0, 0, 0}}, {0, 0, 1}), std::invalid_argument);
    SceneObject& copy = Scene().Instantiate(ground, Vector3{20, 0, 0}, QuaternionIdentity);
    RigidBody& a = Ball(1, {0, 2, 0});
    RigidBody& b = Ball(1, {20, 2, 0});
    a.SetUseGravity(true);
    b.SetUseGravity(true);
    StepSeconds(1.5f, 0.02f);
    EXPECT_NEAR(a.Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(b.Position().y, 0.5f, 0.05f);
    EXPECT_EQ(copy.GetComponent<MeshCollider>()->Indices().size(), 6u);

    // Authored indices that do not fit are dropped with an error, not handed to the physics engine.
    auto& bad = Create("Bad").AddComponent<MeshCollider>();
    // Three vertices allow indices 0 to 2, so the 7 makes the whole index list go, not just its
    // triangle.
    Fields::Apply(bad, {{"_vertices", std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}},
                        {"_indices", std::vector<float>{0, 1, 7}}});
    EXPECT_TRUE(bad.Indices().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // A collider left without triangles must still get through a step.
    Step(1, 0.02f);
}
