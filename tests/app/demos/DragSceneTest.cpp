// The drag demo's scene as a player meets it (a capsule on a field with a steep ramp and a wall,
// a perspective camera looking down at it, a touch manager and the drag input), driven by the
// test's scripted finger.

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/demos/DragDemo.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Screen.h"
#include "tests/support/SceneTest.h"
#include "toolkit/controls/SimpleCharacterController.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;

class DragSceneTest : public TestSupport::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Engine::Screen::SetSize(540, 960);
        Load(App::BuildDragDemo, "DragDemo");
        auto* character = Scene().Find("Character");
        body = character->GetComponent<Engine::RigidBody>();
        controller = character->GetComponent<Orlemby::Controls::SimpleCharacterController>();
        Step(30);
    }
    void TearDown() override {
        SceneTest::TearDown();
        Engine::Screen::SetSize(0, 0);
    }

    // Presses at from, moves toward to over a few frames, then holds for the given frames.
    void Drag(Vector2 from, Vector2 to, int holdFrames) {
        Input().PointerDown(from);
        for (int i = 1; i <= 5; ++i) Input().NextFrame().PointerMove(from + (to - from) * (i / 5.0f));
        for (int i = 0; i < holdFrames; ++i) Input().NextFrame();
        Input().NextFrame().PointerUp();
        Step(5 + holdFrames + 2);
    }

    Engine::RigidBody* body = nullptr;
    Orlemby::Controls::SimpleCharacterController* controller = nullptr;
};

TEST_F(DragSceneTest, UpwardDragWalksAwayFromCameraAndStopsOnRelease) {
    const Vector3 start = body->Position();
    Drag({270, 300}, {270, 500}, 40);
    const Vector3 end = body->Position();
    EXPECT_GT(end.z - start.z, 3.0f);
    EXPECT_NEAR(end.x, start.x, 0.05f);
    Step(10);
    EXPECT_NEAR(Engine::Math::Magnitude(body->Velocity()), 0, 1e-3f);
}

TEST_F(DragSceneTest, WallBlocksAndSteepRampIsSlidOff) {
    Drag({270, 400}, {100, 400}, 90);  // left, into the wall
    EXPECT_GT(body->Position().x, -6.0f + 0.5f + 0.5f - 0.05f);
    Drag({270, 400}, {440, 400}, 150);  // right, onto the ramp
    const Vector3 pushed = body->Position();
    EXPECT_GT(pushed.x, 5.0f);  // at the ramp
    EXPECT_LT(pushed.y, 2.0f);  // far below its top, at 3.5
    // Released, it slides back down to the field.
    Step(60);
    EXPECT_LT(body->Position().x, pushed.x - 0.2f);
    EXPECT_NEAR(body->Position().y, 1.0f, 0.05f);
}

TEST_F(DragSceneTest, DrawnBodyAdvancesEvenlyBetweenPhysicsSteps) {
    // Frames four times shorter than a physics step: the shown transform is blended between
    // steps, so every frame moves it, by about the same amount.
    Input().PointerDown({270, 300});
    for (int i = 1; i <= 5; ++i) Input().NextFrame().PointerMove({270, 300 + 40.0f * i});
    Step(40, 0.005f);
    const Engine::Transform& shown = body->GetTransform();
    std::vector<float> advances;
    for (int i = 0; i < 40; ++i) {
        const float before = shown.Position().z;
        Step(1, 0.005f);
        advances.push_back(shown.Position().z - before);
    }
    const auto [least, most] = std::minmax_element(advances.begin(), advances.end());
    EXPECT_GT(*least, 0.0f);
    EXPECT_LT(*most, *least * 1.5f);
}

// With no input source of its own, a headless run of the demo plays its scripted finger, reports
// each phase and quits.
class DragDemoScriptTest : public TestSupport::SceneTest {
protected:
    void TearDown() override {
        SceneTest::TearDown();
        Engine::Screen::SetSize(0, 0);
    }
};

TEST_F(DragDemoScriptTest, ScriptReachesWallAndRampThenQuits) {
    Engine::Screen::SetSize(540, 960);
    Runtime().SetInputSource(nullptr);
    testing::internal::CaptureStdout();
    Load(App::BuildDragDemo, "DragDemo");
    int frames = 0;
    while (!Runtime().QuitRequested() && frames < 400) Step(), ++frames;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Runtime().QuitRequested());

    std::map<std::string, Vector3> at;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const auto colon = line.find(": character at (");
        if (line.rfind("drag: ", 0) != 0 || colon == std::string::npos) continue;
        Vector3 p;
        ASSERT_EQ(std::sscanf(line.c_str() + colon, ": character at (%f, %f, %f)", &p.x, &p.y, &p.z), 3)
            << line;
        at[line.substr(6, colon - 6)] = p;
    }
    ASSERT_EQ(at.size(), 4u) << out;
    EXPECT_GT(at["up"].z, 1.0f);
    EXPECT_NEAR(at["into the wall"].x, -5.0f, 0.1f);
    // On the ramp's face, not beside it.
    EXPECT_GT(at["onto the slope"].x, 5.0f);
    EXPECT_GT(at["onto the slope"].y, 1.2f);
    EXPECT_LT(std::abs(at["onto the slope"].z), 2.5f);
    EXPECT_LT(at["released"].x, at["onto the slope"].x - 0.2f);
    EXPECT_NEAR(at["released"].y, 1.0f, 0.05f);
}

}  // namespace
