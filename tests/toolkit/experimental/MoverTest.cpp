/*
 * Plays touch input into small scenes and checks where a planar mover or a navigation agent's
 * target ends up. Both fixtures work the same way: Build loads the scene, Input() queues pointer
 * events frame by frame, Step advances the frames, and the test then reads positions, event counts
 * or logged warnings. With the orthographic cameras, pixels count from the screen centre (50, 100)
 * at 0.1 unit each, so expected positions can be worked out by hand. With the level cameras,
 * pixels above the middle of the screen miss the ground plane, which exercises the failure paths.
 */
#include <gmock/gmock.h>

#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "engine/render/Resources.h"
#include "engine/render/Screen.h"
#include "tests/support/SceneTest.h"
#include "toolkit/controls/TouchManager.h"
#include "toolkit/enums/Axis.h"
#include "toolkit/experimental/AgentMovementController.h"
#include "toolkit/experimental/PlanarConstraint.h"
#include "toolkit/experimental/PlanarMovementController.h"

namespace {

using Engine::Vector3;
using Orlemby::Enums::Axis;
using Orlemby::Experimental::PlanarConstraint;
using Orlemby::Experimental::PlanarMovementController;
using Fields = std::vector<std::pair<std::string, Engine::FieldValue>>;

// Picks the physics component of the moved object. Body2D also switches the camera and the plane
// from the horizontal to the vertical setup.
enum class Body { None, Body3D, Body2D };

// An orthographic camera of 0.1 world units per pixel, a touch manager, a plane constraint and
// a mover. For a horizontal plane the camera looks down (screen right +x, up +z); for the
// vertical plane of 2D bodies it looks along +z (screen right +x, up +y).
class MoverTest : public TestSupport::SceneTest {
protected:
    // The screen size is set through a static call and is not part of the scene, so it is put back
    // here to keep it from reaching the next test.
    void TearDown() override {
        SceneTest::TearDown();
        Engine::Screen::SetSize(0, 0);
    }

    // Loads a fresh scene with the moved object at (1, 0.5, 2). The moverFields are applied along
    // with the two references the mover needs. With levelCamera the camera stays unrotated at
    // height 1, so its horizon crosses the middle of the screen at pixel y = 100.
    void Build(Body kind = Body::None, const Fields& moverFields = {}, bool levelCamera = false) {
        Engine::Screen::SetSize(100, 200);
        const bool flat = kind != Body::Body2D;
        Load([&](Engine::Scene& scene) {
            auto& cameraObject = scene.CreateObject("Main Camera");
            cameraObject.SetTag("MainCamera");
            camera = &cameraObject.AddComponent<Engine::Camera>();
            if (levelCamera) {
                cameraObject.GetTransform().SetPosition({0, 1, -10});
            } else {
                camera->SetOrthographic(true);
                // This is half the visible height: 20 units over 200 pixels give 0.1 unit per
                // pixel.
                camera->SetOrthographicSize(10);
                if (flat)
                    cameraObject.GetTransform().SetPositionAndRotation(
                        {0, 20, 0},
                        Engine::Math::LookRotation(Engine::Vectors::Down, Engine::Vectors::Forward));
                else
                    cameraObject.GetTransform().SetPosition({0, 0, -20});
            }
            manager = &scene.CreateObject("Touch").AddComponent<Orlemby::Controls::TouchManager>();
            auto& planeObject = scene.CreateObject("Plane");
            plane = &planeObject.AddComponent<PlanarConstraint>();
            // The normal faces the camera in both setups: up towards the camera at y = 20, or
            // backward towards the one at z = -20.
            Engine::Fields::Apply(*plane,
                                  {{"_normalOut", static_cast<int>(flat ? Axis::Up : Axis::Backward)}});

            auto& moved = scene.CreateObject("Moved");
            moved.GetTransform().SetPosition({1, 0.5f, 2});
            if (kind == Body::Body3D) body = &moved.AddComponent<Engine::RigidBody>();
            if (kind == Body::Body2D) body2d = &moved.AddComponent<Engine::RigidBody2D>();
            mover = &moved.AddComponent<PlanarMovementController>();
            Fields fields = {{"_touchManager", manager}, {"_plane", plane}};
            fields.insert(fields.end(), moverFields.begin(), moverFields.end());
            Engine::Fields::Apply(*mover, fields);
        });
        // Counting starts once the scene is loaded. Build doesn't set the counter back, so a test
        // that counts from a later point clears it itself.
        mover->OnPositionUpdated().Add([this] { ++updates; });
    }

    Vector3 Position() const { return mover->GetTransform().Position(); }

    // These pointers refer to components that belong to the scene, and the next Build replaces
    // them. The two body pointers are filled only for the matching Body kind.
    Engine::Camera* camera = nullptr;
    Orlemby::Controls::TouchManager* manager = nullptr;
    PlanarConstraint* plane = nullptr;
    PlanarMovementController* mover = nullptr;
    Engine::RigidBody* body = nullptr;
    Engine::RigidBody2D* body2d = nullptr;
    int updates = 0;
};

// Compares each component on its own, so a failure shows which axis is off; the tolerance absorbs
// rounding in the projection.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(MoverTest, PlaneFollowsTransformForward) {
    Build();
    EXPECT_EQ(plane->Plane().normal, Vector3(0, 1, 0));
    plane->GetTransform().SetPosition({0, 3, 0});
    // The plane satisfies dot(normal, p) + distance = 0, so with the normal up and the plane at y
    // = 3 the distance is -3.
    EXPECT_FLOAT_EQ(plane->Plane().distance, -3);
}

TEST_F(MoverTest, PlaneGizmoIsASquareInItsColour) {
    Build();
    Engine::Fields::Apply(*plane, {{"_planeSize", 4.0f}, {"_color", Engine::Colors::Blue}});
    Runtime().SetDebugDraw(true);
    Engine::Gizmos::BeginPass();
    // Yellow stands for a colour left by earlier drawing. The constraint draws in blue and has to
    // put yellow back, or its colour would leak into whatever is drawn next.
    Engine::Gizmos::SetColor(Engine::Colors::Yellow);
    Runtime().InvokeDrawGizmos();
    EXPECT_EQ(Engine::Gizmos::GetColor(), Engine::Colors::Yellow);
    Engine::Gizmos::EndPass();
    const auto& commands = Engine::Gizmos::Commands();
    // Fatal on purpose, because the next line reads the first command.
    ASSERT_EQ(commands.size(), 1u);
    const Engine::GizmoCommand& square = commands[0];
    EXPECT_EQ(square.kind, Engine::GizmoCommand::Kind::WireMesh);
    EXPECT_EQ(square.color, Engine::Colors::Blue);
    EXPECT_EQ(square.mesh, Engine::Resources::LoadMesh("Meshes/Primitives/Square"));
    // The unit square's corners land 4 apart in the horizontal plane.
    const auto corner = [&](float x, float y) {
        return Engine::Vector3(square.transform * Engine::Vector4(x, y, 0, 1));
    };
    for (const Engine::Vector3 c : {corner(-0.5f, -0.5f), corner(0.5f, -0.5f), corner(0.5f, 0.5f)})
        EXPECT_NEAR(c.y, 0, 1e-4f);
    // Edges of length 1 scaled by _planeSize 4 measure 4; two neighbouring edges are checked so
    // that a stretch along one direction shows up.
    EXPECT_NEAR(Engine::Math::Distance(corner(-0.5f, -0.5f), corner(0.5f, -0.5f)), 4, 1e-4f);
    EXPECT_NEAR(Engine::Math::Distance(corner(0.5f, -0.5f), corner(0.5f, 0.5f)), 4, 1e-4f);
}

TEST_F(MoverTest, WithoutBodyADragMovesTheTransformInTheNextFrame) {
    Build();
    // 10 pixels right is 1 unit along +x. Long frames: several physics steps each.
    Input().PointerDown({50, 100}).NextFrame().PointerMove({60, 100});
    // The first frame takes the press and the second the drag. If updates followed physics steps,
    // these long frames would raise more than two.
    Step(2, 0.07f);
    ExpectNear(Position(), {2, 0.5f, 2});
    EXPECT_EQ(updates, 2);  // every frame, moved or not
    // The finger is still down but hasn't moved, so the travel is zero: the position holds while
    // the event still fires.
    Step(1, 0.07f);
    ExpectNear(Position(), {2, 0.5f, 2});
    EXPECT_EQ(updates, 3);
}

TEST_F(MoverTest, WithBodyTheDragMovesTheBodyInTheNextPhysicsStep) {
    Build(Body::Body3D);
    // Build sets neither flag itself. A kinematic body isn't pushed by forces, so its position
    // changes only through the moves given to it and can be compared directly.
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(body->UseGravity());
    Input().PointerDown({50, 100}).NextFrame().PointerMove({60, 100});
    Step(2, 0.02f);
    // The move was collected in the frame, after this frame's step: nothing moved yet.
    ExpectNear(Position(), {1, 0.5f, 2});
    ExpectNear(body->Position(), {1, 0.5f, 2});
    // Drops the updates raised during the first two frames, leaving only the step that carries the
    // move.
    updates = 0;
    Step(1, 0.02f);
    ExpectNear(body->Position(), {2, 0.5f, 2});
    EXPECT_EQ(updates, 1);  // once per physics step
}

TEST_F(MoverTest, BodySetDirectlyWhenMovePositionIsOff) {
    Build(Body::Body3D, {{"_useMovePosition", false}});
    Input().PointerDown({50, 100}).NextFrame().PointerMove({50, 110});
    // Press, drag, then the physics step that applies the collected travel. Ten pixels up is 1
    // unit along +z: 2 + 1 = 3.
    Step(3, 0.02f);
    ExpectNear(body->Position(), {1, 0.5f, 3});
}

TEST_F(MoverTest, TwoDimensionalBodyMovesInXY) {
    Build(Body::Body2D);
    EXPECT_TRUE(body2d->IsKinematic());
    // Ten pixels right and ten up are 1 unit each in the vertical plane, taking (1, 0.5) to (2,
    // 1.5).
    Input().PointerDown({50, 100}).NextFrame().PointerMove({60, 110});
    Step(3, 0.02f);
    EXPECT_NEAR(body2d->Position().x, 2, 1e-4f);
    EXPECT_NEAR(body2d->Position().y, 1.5f, 1e-4f);
}

TEST_F(MoverTest, FollowsThePlaneTransform) {
    Build();
    Input().PointerDown({50, 100});
    Step();
    // The finger rests while the transform slides 2 units within its own surface. The plane
    // equation stays the same, so the object can follow only if the transform's position itself is
    // tracked: z goes from 2 to 4.
    plane->GetTransform().SetPosition({0, 0, 2});
    Step();
    ExpectNear(Position(), {1, 0.5f, 4});
}

// The press alone moves the object, with no drag. Twenty pixels right and thirty up of the centre
// are 2 and 3 units, and the starting offset of (1, 0.5, 2) is dropped.
TEST_F(MoverTest, SnapPutsObjectUnderTheFinger) {
    Build(Body::None, {{"_snapToFinger", true}});
    // Pixel (70, 130) is world (2, 0, 3) on the plane; the height above it is lost.
    Input().PointerDown({70, 130});
    Step();
    ExpectNear(Position(), {2, 0, 3});
}

TEST_F(MoverTest, SensitivityScalesTravel) {
    // The drag is worth 1 unit: sensitivity 2 ends at x = 1 + 2 = 3, while 0 leaves the object at
    // 1. Each pass builds a new scene, so the first result doesn't carry into the second.
    for (float sensitivity : {2.0f, 0.0f}) {
        Build(Body::None, {{"_sensitivity", sensitivity}});
        Input().PointerDown({50, 100}).NextFrame().PointerMove({60, 100});
        Step(2);
        ExpectNear(Position(), {1 + sensitivity, 0.5f, 2});
    }
}

TEST_F(MoverTest, FailedProjectionsWarnAndKeepTheLastGoodPixel) {
    // A level camera looking along +z at a horizontal plane: the upper half sees no plane.
    Build(Body::None, {}, true);
    // Pixel heights 20 and 30 look down onto the plane, while 150 is above the horizon. The
    // failure therefore hits the current position in the middle of a drag that began well.
    Input().PointerDown({50, 20}).NextFrame().PointerMove({50, 150}).NextFrame().PointerMove({50, 30});
    Step(3);
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Warning,
                     "Can't project CurrentPixelPos on _movementPlane, are you casting parallel lines?"));
    // Now the press itself is above the horizon, so the drag has no starting point on the plane
    // and the message names the previous position instead.
    Input().PointerUp().NextFrame().PointerDown({50, 150}).NextFrame().PointerMove({50, 20});
    Step(3);
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Warning,
                     "Can't project PreviousPixelPos on _movementPlane, are you casting parallel lines?"));
}

TEST_F(MoverTest, FailedSnapWarnsAndKeepsTheOffset) {
    Build(Body::None, {{"_snapToFinger", true}}, true);
    // Snapping needs the pressed pixel on the plane. At height 150 there is no such point, so the
    // object keeps its place at (1, 0.5, 2).
    Input().PointerDown({50, 150});
    Step();
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Warning,
                     "Can't project PreviousPixelPos on _movementPlane, are you casting parallel lines?"));
    ExpectNear(Position(), {1, 0.5f, 2});
}

// A baked 20 x 20 field, a camera looking down at it and an agent with a target marker.
class AgentMoverTest : public TestSupport::SceneTest {
protected:
    // Resets the static screen size for the same reason as in MoverTest.
    void TearDown() override {
        SceneTest::TearDown();
        Engine::Screen::SetSize(0, 0);
    }

    // Both variants share the field, the walker and the marker; level only swaps the camera
    // looking down for an unrotated one at height 1 that sees no ground in the upper half of the
    // screen.
    void Build(bool level) {
        Engine::Screen::SetSize(100, 200);
        Load([&](Engine::Scene& scene) {
            auto& cameraObject = scene.CreateObject("Main Camera");
            cameraObject.SetTag("MainCamera");
            auto& cam = cameraObject.AddComponent<Engine::Camera>();
            if (level) {
                cameraObject.GetTransform().SetPosition({0, 1, -10});
            } else {
                cam.SetOrthographic(true);
                cam.SetOrthographicSize(10);
                cameraObject.GetTransform().SetPositionAndRotation(
                    {0, 20, 0}, Engine::Math::LookRotation(Engine::Vectors::Down, Engine::Vectors::Forward));
            }
            auto& field = scene.CreateObject("Field");
            field.AddComponent<Engine::NavMeshSurface>();
            auto& ground = scene.CreateObject("Ground", &field.GetTransform());
            // Lowered by half the box height of 1, so that the walkable top face lies at y = 0.
            ground.GetTransform().SetPosition({0, -0.5f, 0});
            ground.AddComponent<Engine::BoxCollider>().SetSize({20, 1, 20});

            auto& touch = scene.CreateObject("Touch");
            touch.AddComponent<Orlemby::Controls::TouchManager>();
            target = &scene.CreateObject("Target").GetTransform();
            auto& walker = scene.CreateObject("Walker");
            agent = &walker.AddComponent<Engine::NavAgent>();
            // The controller gets the marker's transform, so the tests can read the touched point
            // from it separately from the agent's own destination.
            Engine::Fields::Apply(walker.AddComponent<Orlemby::Experimental::AgentMovementController>(),
                                  {{"_touchManager", touch.GetComponent<Orlemby::Controls::TouchManager>()},
                                   {"_target", target}});
        });
    }

    Engine::Transform* target = nullptr;
    Engine::NavAgent* agent = nullptr;
};

TEST_F(AgentMoverTest, TouchDownSendsAgentToTouchedGround) {
    Build(false);
    // Pixel (70, 130) is world (2, ·, 3); the plane is y = -0.1.
    Input().PointerDown({70, 130}).NextFrame().PointerMove({90, 190});
    // The second frame drags to pixel (90, 190), which would be world (4, 9). The expected point
    // is still that of the press, so dragging must not retarget the agent.
    Step(2);
    ExpectNear(target->Position(), {2, -0.1f, 3});
    EXPECT_TRUE(agent->HasPath());
    // Only x and z are compared: the marker lies at y = -0.1 while the top of the ground is at 0.
    EXPECT_NEAR(agent->Destination().x, 2, 1e-2f);
    EXPECT_NEAR(agent->Destination().z, 3, 1e-2f);
}

TEST_F(AgentMoverTest, TouchAboveHorizonChangesNothing) {
    Build(true);
    Input().PointerDown({50, 190});
    Step();
    // The marker was created at the origin and must still be there, so a missed cast writes
    // neither a position nor a destination.
    EXPECT_EQ(target->Position(), Vector3(0));
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);  // only the missing event system
}

}  // namespace
