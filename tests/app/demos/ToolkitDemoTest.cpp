#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/demos/ToolkitDemo.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavAgent.h"
#include "engine/render/Screen.h"
#include "tests/support/SceneTest.h"
#include "toolkit/shake/Shaker.h"

namespace {

using Engine::Vector3;
namespace Math = Engine::Math;

class ToolkitDemoTest : public TestSupport::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Engine::Screen::SetSize(540, 960);
    }
    void TearDown() override {
        SceneTest::TearDown();
        Engine::Screen::SetSize(0, 0);
    }
    Engine::Transform& At(const char* name) {
        Engine::SceneObject* object = Scene().Find(name);
        EXPECT_NE(object, nullptr) << name;
        return object->GetTransform();
    }
};

// The built-in script drags the crate, taps for the walker and shakes the camera; each piece
// does its part and the demo asks to quit once all of it has been reported.
TEST_F(ToolkitDemoTest, ScriptedRunDragsRollsWalksAndShakes) {
    testing::internal::CaptureStdout();
    Load(App::BuildToolkitDemo, "ToolkitDemo");
    const Vector3 crateStart = At("Crate").Position();
    const Vector3 ballStart = At("Ball").Position();
    auto* shaker = Scene().FindComponent<Orlemby::Shake::Shaker>();
    ASSERT_NE(shaker, nullptr);
    Engine::Transform& ball = At("Ball");
    float maxTrauma = 0, rolled = 0, turned = 0;
    for (int frame = 0; frame < 300 && !Runtime().QuitRequested(); ++frame) {
        const Vector3 position = ball.Position();
        const Engine::Quaternion rotation = ball.Rotation();
        Step();
        maxTrauma = std::max(maxTrauma, shaker->Trauma());
        rolled += Math::Distance(position, ball.Position());
        turned += Math::Angle(rotation, ball.Rotation());
    }
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Runtime().QuitRequested()) << printed;

    // The drag of (-3.5, 0, 2) across the ground, height kept.
    const Vector3 crate = At("Crate").Position();
    EXPECT_NEAR(crate.x - crateStart.x, -3.5f, 0.05f);
    EXPECT_FLOAT_EQ(crate.y, crateStart.y);
    EXPECT_NEAR(crate.z - crateStart.z, 2, 0.05f);

    // The ball caught up with the crate, rolling without slipping: every frame it turned by
    // its travel over its radius of 0.5, about a horizontal axis.
    EXPECT_NEAR(Math::Distance(ball.Position(), ballStart), Math::Distance(crate, crateStart), 0.05f);
    EXPECT_FLOAT_EQ(ball.Position().y, ballStart.y);
    EXPECT_GT(rolled, 3.5f);
    // Summed per frame, the angles of tiny turns lose a little to rounding.
    EXPECT_NEAR(turned, rolled / 0.5f * 180 / Math::Pi, 0.01f * turned);
    EXPECT_NEAR(Math::Angle(ball.Rotation() * Engine::Vectors::Up, Engine::Vectors::Up),
                Math::Angle(ball.Rotation(), Engine::QuaternionIdentity), 1e-2f);

    // The walker went round the hedge to the tapped point.
    auto* agent = Scene().FindComponent<Engine::NavAgent>();
    ASSERT_NE(agent, nullptr);
    const Vector3 goal = At("Goal").Position();
    EXPECT_LT(Math::Distance(
                  Engine::Vector2(agent->GetTransform().Position().x, agent->GetTransform().Position().z),
                  Engine::Vector2(goal.x, goal.z)),
              0.3f);
    EXPECT_GT(goal.z, 5.5f);  // behind the hedge, seen from where the walker started

    EXPECT_FLOAT_EQ(maxTrauma, 0.6f);
    EXPECT_EQ(shaker->Trauma(), 0);
    for (const char* line :
         {"toolkit: camera shakes, trauma 0.60", "toolkit: camera settled after", "toolkit: crate dragged to",
          "toolkit: ball rolled", "toolkit: walker heads for", "toolkit: walker reached its goal"})
        EXPECT_NE(printed.find(line), std::string::npos) << line << "\n" << printed;
    EXPECT_EQ(printed.find("gave up"), std::string::npos) << printed;
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}

}  // namespace
