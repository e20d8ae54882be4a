/*
 * Steps the runtime by fixed times and checks what the effects have become: trail points, particle
 * bursts, the body movement driven by animator flags, and debug gizmos. The trail and burst tests
 * reason in simulated seconds, so a changed step length or count changes what they may expect.
 */
#include <gtest/gtest.h>

#include "engine/render/Animator.h"
#include "engine/render/Gizmos.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/TrailRenderer.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;

namespace RenderTests {

class EffectsTest : public RenderFixture {};

TEST_F(EffectsTest, TrailLaysPointsWhileEmittingAndDropsThemAfterTheirLifetime) {
    auto& trail = Add<TrailRenderer>("Trail");
    trail.SetTime(0.5f);
    trail.SetMinVertexDistance(0.1f);
    for (int i = 0; i < 10; ++i) {
        trail.GetTransform().SetPosition({0.2f * static_cast<float>(i), 0, 0});
        Step(1, 0.05f);
    }
    // Each move of 0.2 exceeds the minimum distance of 0.1, so every step lays a point. The oldest
    // is then 0.45 s old, under the 0.5 s lifetime.
    EXPECT_EQ(trail.PositionCount(), 10);
    trail.SetEmitting(false);
    trail.GetTransform().SetPosition({5, 0, 0});
    Step(1, 0.05f);
    EXPECT_EQ(trail.PositionCount(), 9);  // the oldest has lived 0.5 s; nothing new laid
    Step(10, 0.05f);
    EXPECT_EQ(trail.PositionCount(), 0);
    // Below the minimum distance no point is added.
    trail.SetEmitting(true);
    Step(3, 0.05f);
    // The trail rests at x = 5, so the first step lays a point and the other two find no distance
    // covered.
    EXPECT_EQ(trail.PositionCount(), 1);
}

TEST_F(EffectsTest, ParticleBurstLivesForItsLifetime) {
    auto& burst = Add<ParticleEffect>("Burst");
    EXPECT_FALSE(burst.IsPlaying());
    burst.Play();
    EXPECT_EQ(burst.ParticleCount(), 24);
    Step(30, 0.01f);
    // This is 0.3 s into the burst; the 40 further steps bring it to 0.7 s, past its end.
    EXPECT_TRUE(burst.IsPlaying());
    Step(40, 0.01f);
    EXPECT_FALSE(burst.IsPlaying());
    EXPECT_EQ(burst.PlayCount(), 1);
}

TEST_F(EffectsTest, AnimatorBoolsByHashDriveTheBody) {
    auto& root = Create("Character");
    auto& body = Create("Body", &root.GetTransform());
    auto& animator = root.AddComponent<Animator>();
    // Sets the animator's field by name; the animation then moves this child and leaves the root
    // in place.
    Fields::Set(animator, "_body", &body.GetTransform());
    EXPECT_EQ(Animator::StringToHash("move"), Animator::StringToHash(std::string("mo") + "ve"));
    EXPECT_NE(Animator::StringToHash("move"), Animator::StringToHash("idle"));
    animator.SetBool(Animator::StringToHash("move"), true);
    EXPECT_TRUE(animator.GetBool("move"));
    float highest = 0;
    for (int i = 0; i < 30; ++i) {
        Step(1, 0.02f);
        highest = std::max(highest, body.GetTransform().LocalPosition().y);
    }
    EXPECT_GT(highest, 0.1f);
    animator.SetBool("move", false);
    animator.SetBool("idle", true);
    Step(1, 0.02f);
    // One step after move ends the height is back at exactly 0; idle shows in the scale instead.
    EXPECT_EQ(body.GetTransform().LocalPosition().y, 0);
    EXPECT_NE(body.GetTransform().LocalScale().y, 1);
    EXPECT_EQ(root.GetTransform().Position(), Vector3(0));
}

TEST_F(EffectsTest, GizmosAreCollectedOnlyInDebugDraw) {
    struct Drawer : Component {
        void DrawGizmos() override {
            Gizmos::SetColor(Colors::Blue);
            Gizmos::DrawSphere({1, 2, 3}, 0.5f);
            Gizmos::DrawLine({0, 0, 0}, {1, 0, 0});
        }
    };
    Add<Drawer>("Drawer");
    Step();
    EXPECT_TRUE(Gizmos::Commands().empty());
    Runtime().SetDebugDraw(true);
    Step();
    ASSERT_EQ(Gizmos::Commands().size(), 2u);
    EXPECT_EQ(Gizmos::Commands()[0].kind, GizmoCommand::Kind::Mesh);
    EXPECT_EQ(Gizmos::Commands()[0].color, Colors::Blue);
    // Column 3 of a glm matrix holds the translation, here the sphere's centre.
    EXPECT_EQ(Vector3(Gizmos::Commands()[0].transform[3]), Vector3(1, 2, 3));
    Gizmos::DrawLine({0, 0, 0}, {0, 1, 0});  // outside the pass: ignored
    EXPECT_EQ(Gizmos::Commands().size(), 2u);
    Runtime().SetDebugDraw(false);
}

}  // namespace RenderTests
