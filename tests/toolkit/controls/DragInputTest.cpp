/*
 * Drives the drag input with a scripted pointer and checks where the target ends up and how fast
 * the character moves. A pointer event passes through the touch manager to the input, which shifts
 * the target on the ground plane and gives the controller a direction and speed. The body's
 * velocity is recorded after each fixed update. Build has to run first in a test because it fills
 * the pointers the tests read, and pointer events take effect only once steps are run.
 */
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
using Orlemby::Controls::SimpleCharacterController;
using Orlemby::Controls::SimpleCharacterControllerInput;

// The fixed step matches the frame time used by Steps, so frames and physics steps advance
// together and 0.1 s is five of them.
Engine::RuntimeSettings PhysicsSettings() {
    Engine::RuntimeSettings s;
    s.fixedDeltaTime = 0.02f;
    return s;
}

// A character on flat ground, its target a child at local (0, 0, 2), and a camera looking
// straight down so that one pixel is 0.1 world units: screen right is +x, screen up is +z.
class DragTest : public TestSupport::SceneTest {
protected:
    DragTest() : SceneTest(PhysicsSettings()) {}
    void TearDown() override {
        SceneTest::TearDown();
        // The screen size is static and outlives the scene, so it is reset here to keep it from
        // leaking into the next test.
        Engine::Screen::SetSize(0, 0);
    }

    // Entries in inputFields are applied after the default wiring, so one with the same name
    // replaces the default; the test with a null _target depends on that order.
    void Build(const std::vector<std::pair<std::string, Engine::FieldValue>>& inputFields = {},
               bool perspective = false) {
        Engine::Screen::SetSize(100, 200);
        Load([&](Engine::Scene& scene) {
            auto& cameraObject = scene.CreateObject("Main Camera");
            cameraObject.SetTag("MainCamera");
            camera = &cameraObject.AddComponent<Engine::Camera>();
            if (perspective) {
                cameraObject.GetTransform().SetPosition({0, 1, -10});
            } else {
                camera->SetOrthographic(true);
                // The size is half the view height: 20 units over 200 pixels gives 0.1 per pixel,
                // and pixel (50, 100) looks at the origin.
                camera->SetOrthographicSize(10);
                cameraObject.GetTransform().SetPositionAndRotation(
                    {0, 20, 0}, Engine::Math::LookRotation(Engine::Vectors::Down, Engine::Vectors::Forward));
            }
            manager = &scene.CreateObject("Touch").AddComponent<Orlemby::Controls::TouchManager>();

            auto& ground = scene.CreateObject("Ground");
            // A box of height 1 centred at -0.5 has its top at y = 0, the height of the input
            // plane.
            ground.GetTransform().SetPosition({0, -0.5f, 0});
            ground.AddComponent<Engine::BoxCollider>().SetSize({200, 1, 200});
            auto& planeOrigin = scene.CreateObject("Input Plane");

            auto& character = scene.CreateObject("Character");
            character.GetTransform().SetPosition({0, 1, 0});
            body = &character.AddComponent<Engine::RigidBody>();
            character.AddComponent<Engine::CapsuleCollider>();
            controller = &character.AddComponent<SimpleCharacterController>();
            auto& targetObject = scene.CreateObject("Target", &character.GetTransform());
            target = &targetObject.GetTransform();
            target->SetLocalPosition({0, 0, 2});
            input = &character.AddComponent<SimpleCharacterControllerInput>();
            std::vector<std::pair<std::string, Engine::FieldValue>> fields = {
                {"_touchManager", manager},
                {"_inputPlaneOrigin", &planeOrigin.GetTransform()},
                {"_target", target}};
            fields.insert(fields.end(), inputFields.begin(), inputFields.end());
            Engine::Fields::Apply(*input, fields);
        });
        controller->OnFixedUpdateCompleted().Add([this] { velocities.push_back(body->Velocity()); });
        Steps(25);  // settle on the ground
        // Drops the samples from settling, so back() in a test can only be a velocity from its own
        // steps.
        velocities.clear();
    }

    void Steps(int n) { Step(n, 0.02f); }
    Vector3 Horizontal(Vector3 v) const { return {v.x, 0, v.z}; }

    Engine::Camera* camera = nullptr;
    Orlemby::Controls::TouchManager* manager = nullptr;
    Engine::RigidBody* body = nullptr;
    SimpleCharacterController* controller = nullptr;
    SimpleCharacterControllerInput* input = nullptr;
    Engine::Transform* target = nullptr;
    std::vector<Vector3> velocities;
};

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The press alone, without a move, shortens the target from (0, 0, 2) to (0, 0, 1). The later
// tests compute their drags from that point, not from the authored position.
TEST_F(DragTest, TouchDownCutsTargetToUnitLengthAndStartsAtFullSpeed) {
    Build();
    EXPECT_FALSE(target->Object().ActiveSelf());
    Input().PointerDown({50, 100});
    Steps(1);
    EXPECT_TRUE(target->Object().ActiveSelf());
    ExpectNear(target->LocalPosition(), {0, 0, 1});
    EXPECT_EQ(controller->TargetDirection(), Vector3(0, 0, 1));
    Steps(20);  // held still: the last direction and speed stay
    EXPECT_NEAR(velocities.back().z, 5.0f, 1e-3f);
}

// One step takes the press, the next the move. Without _useMaxTargetExtension only the speed is
// clamped: the target itself stays 1.118 away.
TEST_F(DragTest, DragShiftsTargetByTravelOnPlane) {
    Build();
    // 5 pixels right is 0.5 units along +x: p = (0.5, 0, 1), speed 1.118 clamped to 1.
    Input().PointerDown({50, 100}).NextFrame().PointerMove({55, 100});
    Steps(2);
    ExpectNear(target->LocalPosition(), {0.5f, 0, 1});
    ExpectNear(controller->TargetDirection(), Engine::Math::Normalize(Vector3(0.5f, 0, 1)));
    ExpectNear(target->Forward(), Engine::Math::Normalize(Vector3(0.5f, 0, 1)));
    Steps(20);
    EXPECT_NEAR(Engine::Math::Magnitude(Horizontal(velocities.back())), 5.0f, 1e-3f);
}

// 30 pixels on both axes is 3 units each. The length of (3, 0, 4) is 5, so dividing by it gives
// (0.6, 0, 0.8).
TEST_F(DragTest, MaxExtensionCutsHorizontalPart) {
    Build({{"_useMaxTargetExtension", true}});
    // From (0, 0, 1) by (3, 0, 3): p = (3, 0, 4), cut to length 1.
    Input().PointerDown({50, 100}).NextFrame().PointerMove({80, 130});
    Steps(2);
    ExpectNear(target->LocalPosition(), {0.6f, 0, 0.8f});
}

// The press starts at full speed, so the 30 steps leave time to slow down to 5 * 0.224, about
// 1.12.
TEST_F(DragTest, ShortTargetSlowsCharacter) {
    Build();
    // From (0, 0, 1) by (0.1, 0, -0.8): p = (0.1, 0, 0.2), |p| ≈ 0.224 of full speed.
    Input().PointerDown({50, 100}).NextFrame().PointerMove({51, 92});
    Steps(2);
    ExpectNear(target->LocalPosition(), {0.1f, 0, 0.2f});
    Steps(30);
    EXPECT_NEAR(Engine::Math::Magnitude(Horizontal(velocities.back())), 5 * std::sqrt(0.05f), 1e-3f);
}

TEST_F(DragTest, ReleaseHidesTargetAndStops) {
    Build();
    Input().PointerDown({50, 100});
    Steps(20);
    Input().PointerUp();
    Steps(1);
    EXPECT_FALSE(target->Object().ActiveSelf());
    // 0.1 s to stop from full speed: five steps.
    Steps(5);
    EXPECT_NEAR(Engine::Math::Magnitude(velocities.back()), 0, 1e-3f);
}

// Ten steps are twice the time a stop takes, so a character that was braking would already stand
// still here. The target is hidden either way.
TEST_F(DragTest, ReleaseWithoutStopKeepsGoing) {
    Build({{"_stopOnTouchUp", false}});
    Input().PointerDown({50, 100});
    Steps(20);
    Input().PointerUp();
    Steps(10);
    EXPECT_FALSE(target->Object().ActiveSelf());
    EXPECT_NEAR(velocities.back().z, 5.0f, 1e-3f);
}

// The pointer is never released, so it is the disabling itself that has to stop the character. Six
// steps cover the five-step stop plus one.
TEST_F(DragTest, DisablingMidDragStops) {
    Build();
    Input().PointerDown({50, 100}).NextFrame().PointerMove({50, 110});
    Steps(20);
    input->SetEnabled(false);
    Steps(6);
    EXPECT_NEAR(Engine::Math::Magnitude(velocities.back()), 0, 1e-3f);
    // Unbound: further moves shift nothing.
    const Vector3 before = target->LocalPosition();
    // 40 pixels would carry the target 4 units along x if the input still listened. Exact equality
    // is right because nothing should write the position.
    Input().PointerMove({90, 110});
    Steps(1);
    EXPECT_EQ(target->LocalPosition(), before);
}

// The cast gives the null an object type to store in the field value. The error is already logged
// when Build returns, and a full press, drag and release must add no second one.
TEST_F(DragTest, MissingTargetIsReportedOnceAndTouchesAreIgnored) {
    Build({{"_target", static_cast<Engine::Object*>(nullptr)}});
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    Input().PointerDown({50, 100}).NextFrame().PointerMove({60, 100}).NextFrame().PointerUp();
    Steps(3);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
}

TEST_F(DragTest, FailedProjectionsWarnAndDropTheMove) {
    // A level camera: pixels above the middle see no ground.
    Build({}, true);
    // Frame two projects the previous pixel (y = 20) but fails on the current one (y = 150). In
    // frame three 150 has become the previous pixel, and its failure ends the attempt, so pixel
    // 160 gives no warning of its own. The target keeps the place the press gave it.
    Input().PointerDown({50, 20}).NextFrame().PointerMove({50, 150}).NextFrame().PointerMove({50, 160});
    Steps(3);
    EXPECT_THAT(
        log.Messages(Engine::LogLevel::Warning),
        ::testing::ElementsAre("No EventSystem found in scene, touches over UI elements can't be detected.",
                               "Can't project CurrentPixelPosition on input plane.",
                               "Can't project PreviousPixelPosition on input plane."));
    ExpectNear(target->LocalPosition(), {0, 0, 1});
}

}  // namespace
