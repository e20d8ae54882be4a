// The drag scene as a player meets it: a capsule on a field with a steep ramp and a wall, a
// perspective camera looking down at it, a touch manager and the drag input, driven by a
// scripted finger.

#include <gmock/gmock.h>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "tests/support/SceneTest.h"
#include "toolkit/controls/SimpleCharacterController.h"
#include "toolkit/controls/SimpleCharacterControllerInput.h"
#include "toolkit/controls/TouchManager.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;

class DragSceneTest : public TestSupport::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Engine::Screen::SetSize(540, 960);
        Load([this](Engine::Scene& scene) {
            auto& cameraObject = scene.CreateObject("Main Camera");
            cameraObject.SetTag("MainCamera");
            cameraObject.AddComponent<Engine::Camera>();
            cameraObject.GetTransform().SetPosition({0, 14, -12});
            cameraObject.GetTransform().LookAt(Vector3(0, 0, 0));
            auto& touch = scene.CreateObject("Touch");
            auto& manager = touch.AddComponent<Orlemby::Controls::TouchManager>();

            const auto box = [&](const char* name, Vector3 center, Vector3 size, Vector3 euler) {
                auto& o = scene.CreateObject(name);
                o.GetTransform().SetPositionAndRotation(center, Engine::Math::Euler(euler));
                o.AddComponent<Engine::BoxCollider>().SetSize(size);
            };
            box("Field", {0, -0.5f, 0}, {30, 1, 30}, {0, 0, 0});
            box("Wall", {-6, 1, 0}, {1, 2, 10}, {0, 0, 0});
            // Rising 60° toward +x from x = 4.
            box("Ramp", {7, 0, 0}, {8, 0.5f, 6}, {0, 0, 60});
            auto& planeOrigin = scene.CreateObject("Input Plane");

            auto& character = scene.CreateObject("Character");
            character.GetTransform().SetPosition({0, 1, 0});
            body = &character.AddComponent<Engine::RigidBody>();
            character.AddComponent<Engine::CapsuleCollider>();
            controller = &character.AddComponent<Orlemby::Controls::SimpleCharacterController>();
            auto& target = scene.CreateObject("Target", &character.GetTransform());
            target.GetTransform().SetLocalPosition({0, 0, 1});
            Engine::Fields::Apply(character.AddComponent<Orlemby::Controls::SimpleCharacterControllerInput>(),
                                  {{"_touchManager", &manager},
                                   {"_inputPlaneOrigin", &planeOrigin.GetTransform()},
                                   {"_target", &target.GetTransform()},
                                   {"_useMaxTargetExtension", true}});
        });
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

}  // namespace
