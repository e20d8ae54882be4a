/*
 * Puts four toolkit behaviours in one scene, a shaking camera, a dragged crate, a ball that
 * follows it and a walker sent by touch, and reports in words what each of them does.
 * BuildToolkitDemo creates and connects the pieces, then gives them to ToolkitDemoDriver. In Frame
 * the driver starts shakes and, when it has a scripted input, queues the next step of a fixed
 * script; in LateFrame it compares positions with those it remembers and prints changes. A
 * headless run quits once all four have been seen to finish, or at a frame limit.
 */
#include "app/demos/ToolkitDemo.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Gui.h"
#include "toolkit/controls/TouchManager.h"
#include "toolkit/enums/Axis.h"
#include "toolkit/experimental/AgentMovementController.h"
#include "toolkit/experimental/PlanarConstraint.h"
#include "toolkit/experimental/PlanarMovementController.h"
#include "toolkit/miscellaneous/DistanceRotator.h"
#include "toolkit/miscellaneous/Follow.h"
#include "toolkit/shake/Shaker.h"
#include "toolkit/shake/ShakerPreset.h"

namespace App {

namespace {

using Engine::Vector2;
using Engine::Vector3;
namespace Math = Engine::Math;

// Used both by the key check in Frame and by the script, so the scripted tap follows any change of
// key.
constexpr Engine::KeyCode ShakeKey = Engine::KeyCode::Space;

// Where things stand at the start, and the script's targets on the ground (y = 0).
constexpr Vector3 CrateStart{2, 0.5f, -5};
constexpr Vector3 DragTo{-1.5f, 0, -3};
constexpr Vector3 BallStart{-0.5f, 0.5f, -5.5f};
constexpr Vector3 WalkerStart{-2.5f, 0, 3};
constexpr Vector3 WalkTo{2.5f, 0, 8};

// The headless script, in frames of the demo.
constexpr int DragStartFrame = 10;
// With a start at frame 10 the drag ends at frame 40 and is released at 41, before the tap at 60.
// The shake must stay last, because the tap's pixel is worked out at frame 1 for a camera that has
// not moved.
constexpr int DragFrames = 30;
constexpr int TapFrame = 60;
constexpr int ShakeFrame = 80;
// Without a frame limit a headless run that never sees everything still ends.
constexpr int GiveUpFrame = 1200;

// Distances below this count as "there".
constexpr float Near = 0.25f;

std::string Point(Vector3 p) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
}

void Print(const std::string& line) {
    std::printf("toolkit: %s\n", line.c_str());
    // Flushed so that lines appear at once, even when the output goes to a pipe or file and is
    // buffered.
    std::fflush(stdout);
}

// Leaves height out: the walker's origin is a metre-like unit above the ground, which would
// otherwise keep it from ever counting as near its goal.
float Horizontal(Vector3 a, Vector3 b) {
    return Math::Distance(Vector2(a.x, a.z), Vector2(b.x, b.z));
}

// Watches the four pieces and reports what they did; headless, it also plays the script.
class ToolkitDemoDriver final : public Engine::Component {
public:
    void VisitFields(Engine::FieldVisitor& v) override {
        v.Field("_camera", _camera);
        v.Field("_shaker", _shaker);
        v.Field("_dragTouch", _dragTouch);
        v.Field("_crate", _crate);
        v.Field("_ball", _ball);
        v.Field("_walker", _walker);
        v.Field("_goal", _goal);
    }

protected:
    void Created() override {
        // Checks all references once, so the other methods can use them without testing. The
        // fields must therefore be applied before this runs.
        if (!_camera || !_shaker || !_dragTouch || !_crate || !_ball || !_walker || !_goal)
            throw std::runtime_error("ToolkitDemoDriver on '" + Name() + "' is missing a piece");
        // The starting poses are the first values to compare with, so standing at the start is not
        // reported as movement.
        _crateReported = _crate->GetTransform().Position();
        _ballPosition = _ball->GetTransform().Position();
        _ballRotation = _ball->GetTransform().Rotation();
        _goalSeen = _goal->Position();
        if (!Engine::Application::IsHeadless()) return;
        // Headless runs have no input of their own; tests bring a scripted one.
        Engine::Runtime& runtime = Engine::Runtime::Current();
        // The cast gives null for another kind of input source, and such a source is left in place
        // with no script played. A new scripted source is installed only when there is none at
        // all.
        _script = dynamic_cast<Engine::ScriptedInput*>(runtime.InputSource());
        if (!_script && !runtime.InputSource()) {
            auto script = std::make_shared<Engine::ScriptedInput>();
            _script = script.get();
            // The runtime takes over the shared ownership here; _script is a plain pointer that
            // relies on the runtime to keep the source alive.
            runtime.SetInputSource(std::move(script));
        }
    }

    void Frame() override {
        ++_frame;
        if (Engine::Input::GetKeyDown(ShakeKey)) {
            _shaker->Shake(false);
            // Another press during a shake restarts the clock, so the settling time is measured
            // from the latest press.
            _shakeStarted = Engine::Time::TimeSinceStart();
            _shaking = true;
            Print(fmt::format("camera shakes, trauma {:.2f}", _shaker->Trauma()));
        }
        if (_script) PlayScript();
    }

    void LateFrame() override {
        ReportShake();
        ReportCrate();
        ReportBall();
        ReportWalker();
        if (!Engine::Application::IsHeadless()) return;
        // The four flags are set once and never cleared, so the pieces may finish in any order and
        // in different frames.
        const bool everything = _shakeDone && _crateDone && _ballDone && _walkerDone;
        if (everything || _frame >= GiveUpFrame) {
            if (!everything) Print("not everything happened before the demo gave up");
            Engine::Application::Quit();
        }
    }

    void DrawGui() override {
        Engine::GuiStyle style;
        // A fortieth of the height but at least 12: a height of 1920 gives 48, while 400 would
        // give 10 and is raised to 12.
        style.fontSize = std::max(12, Engine::Screen::Height() / 40);
        style.alignment = Engine::TextAnchor::UpperCenter;
        style.textColor = Engine::Colors::White;
        const float w = static_cast<float>(Engine::Screen::Width());
        const float h = static_cast<float>(Engine::Screen::Height());
        Engine::Gui::Label({0, h * 0.01f, w, h * 0.05f}, "Tap up here: the walker goes there", style);
        Engine::Gui::Label({0, h * 0.51f, w, h * 0.05f}, "Drag down here: the crate slides, the ball rolls",
                           style);
        style.alignment = Engine::TextAnchor::LowerCenter;
        Engine::Gui::Label({0, h * 0.94f, w, h * 0.05f}, "Space shakes the camera", style);
    }

private:
    // Queues the input of the next frame.
    void PlayScript() {
        Engine::ScriptedInput& in = *_script;
        const Engine::Camera& camera = *_camera;
        // Turns a ground point into the pointer position that touches it; the depth in the third
        // coordinate is dropped.
        auto pixel = [&camera](Vector3 world) {
            const Vector3 p = camera.WorldToScreenPoint(world);
            return Vector2(p.x, p.y);
        };
        if (_frame == 1) {
            // The camera stands still until the shake, so the pixels hold for the whole drag.
            _dragFrom = pixel({CrateStart.x, 0, CrateStart.z});
            _dragTo = pixel(DragTo);
            _tapAt = pixel(WalkTo);
        }
        // Counts frames from the start of the drag: 0 presses, 1 to 30 move, 31 releases. At frame
        // 25 it is 15, so the pointer is halfway, and at frame 40 it is exactly on the end point.
        // The tap and the shake are reached only when the drag branches do not match.
        const int drag = _frame - DragStartFrame;
        if (drag == 0) {
            in.PointerDown(_dragFrom).NextFrame();
        } else if (drag > 0 && drag <= DragFrames) {
            in.PointerMove(Math::Lerp(_dragFrom, _dragTo, static_cast<float>(drag) / DragFrames)).NextFrame();
        } else if (drag == DragFrames + 1) {
            in.PointerUp().NextFrame();
        } else if (_frame == TapFrame) {
            in.PointerDown(_tapAt).NextFrame();
        } else if (_frame == TapFrame + 1) {
            in.PointerUp().NextFrame();
        } else if (_frame == ShakeFrame) {
            // Queued for the next frame, so a tap queued at frame 80 is meant to be seen by the
            // key check at frame 81.
            in.Tap(ShakeKey).NextFrame();
        }
    }

    void ReportShake() {
        // A shake counts as over when its trauma is back to 0. The _shaking flag keeps the zero
        // before the first shake from being taken for an end.
        if (!_shaking || _shaker->Trauma() > 0) return;
        _shaking = false;
        _shakeDone = true;
        Print(fmt::format("camera settled after {:.2f} s", Engine::Time::TimeSinceStart() - _shakeStarted));
    }

    void ReportCrate() {
        // Waits for the finger to lift, so a drag gives one line instead of one per frame. A touch
        // that leaves the crate in place gives none.
        if (_dragTouch->IsTouching()) return;
        const Vector3 p = _crate->GetTransform().Position();
        if (Math::Distance(p, _crateReported) < 1e-4f) return;
        // The straight distance from the last reported place, not the length of the path the
        // finger took.
        Print(fmt::format("crate dragged to {}, {:.2f} along the ground", Point(p),
                          Math::Distance(p, _crateReported)));
        _crateReported = p;
        _crateDone = true;
    }

    void ReportBall() {
        const Engine::Transform& t = _ball->GetTransform();
        // Distance and turning are added up frame by frame. The angle between two rotations cannot
        // exceed half a turn, so comparing only the start and the end would lose full turns.
        const float step = Math::Distance(t.Position(), _ballPosition);
        _ballRolled += step;
        _ballTurned += Math::Angle(_ballRotation, t.Rotation());
        _ballPosition = t.Position();
        _ballRotation = t.Rotation();
        // One line per roll, once the ball has stood still for a moment.
        _ballStill = step < 1e-4f ? _ballStill + 1 : 0;
        // Needs 15 frames in a row with hardly any movement, and some rolling since the last line.
        // Resetting the sums below is what stops the same roll from being printed again on the
        // next still frame.
        if (_ballStill < 15 || _ballRolled < 1e-3f) return;
        Print(fmt::format("ball rolled {:.2f} to {}, turning {:.0f} degrees", _ballRolled,
                          Point(t.Position()), _ballTurned));
        _ballRolled = _ballTurned = 0;
        _ballDone = true;
    }

    void ReportWalker() {
        const Vector3 goal = _goal->Position();
        const Vector3 at = _walker->GetTransform().Position();
        // A moved goal marks the start of a trip. The distance is measured to the agent's own
        // destination, so that must already be updated when this runs. A new goal during a walk
        // prints a new heading, but only one arrival follows.
        if (Math::Distance(goal, _goalSeen) > 1e-4f) {
            _goalSeen = goal;
            _walking = true;
            Print(fmt::format("walker heads for ({:.2f}, {:.2f}), {:.2f} away", _walker->Destination().x,
                              _walker->Destination().z, Horizontal(at, _walker->Destination())));
        }
        if (!_walking) return;
        // Arrived once it stands: the crowd slows it down over the last stretch.
        const float left = Horizontal(at, _walker->Destination());
        // Both conditions must hold: at 0.2 from the goal but still moving at 1 unit per second,
        // the walker is not yet counted as arrived.
        if (left > Near || Math::Magnitude(_walker->Velocity()) > 0.05f) return;
        _walking = false;
        _walkerDone = true;
        Print(fmt::format("walker reached its goal, {:.2f} from it", left));
    }

    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<Orlemby::Shake::Shaker> _shaker;
    Engine::Ref<Orlemby::Controls::TouchManager> _dragTouch;
    Engine::Ref<Orlemby::Experimental::PlanarMovementController> _crate;
    Engine::Ref<Orlemby::Miscellaneous::DistanceRotator> _ball;
    Engine::Ref<Engine::NavAgent> _walker;
    Engine::Ref<Engine::Transform> _goal;

    Engine::ScriptedInput* _script = nullptr;
    int _frame = 0;
    Vector2 _dragFrom{0}, _dragTo{0}, _tapAt{0};

    bool _shaking = false;
    float _shakeStarted = 0;
    Vector3 _crateReported{0};
    Vector3 _ballPosition{0};
    Engine::Quaternion _ballRotation{1, 0, 0, 0};
    float _ballRolled = 0;
    float _ballTurned = 0;
    int _ballStill = 0;
    Vector3 _goalSeen{0};
    bool _walking = false;
    bool _shakeDone = false, _crateDone = false, _ballDone = false, _walkerDone = false;
};

// Position and scale are local to the parent; without a parent they are the same as world values.
// The object is returned so that callers can add their own components to it.
Engine::SceneObject& Shape(Engine::Scene& scene, const char* name, std::shared_ptr<Engine::Mesh> mesh,
                           Vector3 position, Vector3 scale, Engine::Color color,
                           Engine::Transform* parent = nullptr) {
    auto& object = scene.CreateObject(name, parent);
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalScale(scale);
    object.AddComponent<Engine::MeshFilter>().SetMesh(std::move(mesh));
    auto material = std::make_shared<Engine::Material>("Lit/Diffuse");
    material->SetMainColor(color);
    object.AddComponent<Engine::MeshRenderer>().SetMaterial(std::move(material));
    return object;
}

// The margins are shares of the screen height cut off from the top and the bottom: a top margin of
// 0.5 leaves the lower half to touch.
Orlemby::Controls::TouchManager& TouchArea(Engine::Scene& scene, const char* name, Engine::Camera& camera,
                                           float topMargin, float bottomMargin) {
    auto& touch = scene.CreateObject(name).AddComponent<Orlemby::Controls::TouchManager>();
    Engine::Fields::Apply(
        touch, {{"_mainCamera", &camera}, {"_topMargin", topMargin}, {"_bottomMargin", bottomMargin}});
    return touch;
}

}  // namespace

void BuildToolkitDemo(Engine::Scene& scene) {
    using namespace Orlemby;

    // The shaker writes its local pose, so it sits between a still rig and the camera.
    auto& rig = scene.CreateObject("Camera Rig");
    rig.GetTransform().SetPosition({0, 17, -13});
    // Done after the rig is placed, since the direction depends on its position. The camera below
    // has no pose of its own, so its view is the rig's plus whatever the shaker adds.
    rig.GetTransform().LookAt({0, 0, 1.5f});
    auto& shakeObject = scene.CreateObject("Camera Shake", &rig.GetTransform());
    auto& shaker = shakeObject.AddComponent<Shake::Shaker>();
    auto preset = std::make_shared<Shake::ShakerPreset>();
    Engine::Fields::Apply(*preset, {{"_stress", 0.6f},
                                    {"_maximumTranslationShake", Vector3(0.6f)},
                                    {"_maximumAngularShake", Vector3(2.5f)},
                                    {"_frequency", 20.0f},
                                    {"_traumaExponent", 2.0f},
                                    {"_recoverySpeed", 1.0f}});
    Engine::Fields::Apply(shaker, {{"_preset", std::static_pointer_cast<Engine::Asset>(preset)}});
    auto& cameraObject = scene.CreateObject("Main Camera", &shakeObject.GetTransform());
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.SetBackgroundColor({0.55f, 0.72f, 0.86f, 1});
    scene.CreateObject("EventSystem").AddComponent<Engine::EventSystem>();

    // The walkable field, with a hedge carved out of it; it is baked when it comes to life.
    auto& field = scene.CreateObject("Field");
    field.AddComponent<Engine::NavMeshSurface>();
    auto& ground = scene.CreateObject("Ground", &field.GetTransform());
    // The box is 1 high, so a centre at -0.5 puts its top at y = 0, level with the grass plane and
    // with the script's ground points.
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<Engine::BoxCollider>().SetSize({12, 1, 30});
    Shape(scene, "Grass", Engine::Primitives::Plane(), {0, 0, 0}, {1.2f, 1, 3}, {0.42f, 0.62f, 0.33f, 1},
          &field.GetTransform());
    // Spans x from -4 to 3 and z from 5.1 to 5.9. The straight line from WalkerStart to WalkTo
    // crosses z = 5.5 at x = 0, inside the hedge, so the scripted walk has to go round it.
    auto& hedge = Shape(scene, "Hedge", Engine::Primitives::Box(), {-0.5f, 0.6f, 5.5f}, {7, 1.2f, 0.8f},
                        {0.18f, 0.4f, 0.2f, 1}, &field.GetTransform());
    hedge.AddComponent<Engine::NavMeshObstacle>();

    // The lower half of the screen drags, the upper half sends the walker.
    auto& dragTouch = TouchArea(scene, "Drag Touch", camera, 0.5f, 0);
    auto& walkTouch = TouchArea(scene, "Walk Touch", camera, 0, 0.5f);

    auto& dragPlane = scene.CreateObject("Drag Plane").AddComponent<Experimental::PlanarConstraint>();
    // The plane faces up, so dragging happens along the ground and the crate keeps its height.
    Engine::Fields::Apply(dragPlane,
                          {{"_normalOut", static_cast<int>(Enums::Axis::Up)}, {"_planeSize", 12.0f}});
    auto& crate =
        Shape(scene, "Crate", Engine::Primitives::Box(), CrateStart, Vector3(1), {0.62f, 0.42f, 0.22f, 1});
    auto& mover = crate.AddComponent<Experimental::PlanarMovementController>();
    Engine::Fields::Apply(mover, {{"_touchManager", &dragTouch}, {"_plane", &dragPlane}});

    // The ball trails the crate; two bands show its turning.
    auto& ball =
        Shape(scene, "Ball", Engine::Primitives::Sphere(), BallStart, Vector3(1), {0.9f, 0.85f, 0.8f, 1});
    // Slightly larger than the ball in two directions and thin in the third, so a coloured stripe
    // stands out from the surface. Being children, both bands turn with the ball.
    Shape(scene, "Band", Engine::Primitives::Sphere(), {0, 0, 0}, {1.03f, 1.03f, 0.25f},
          {0.85f, 0.2f, 0.15f, 1}, &ball.GetTransform());
    Shape(scene, "Band", Engine::Primitives::Sphere(), {0, 0, 0}, {0.25f, 1.03f, 1.03f},
          {0.15f, 0.3f, 0.85f, 1}, &ball.GetTransform());
    auto& follow = ball.AddComponent<Miscellaneous::Follow>();
    // Following is switched on for x and z and left off for y, so the ball stays at its own
    // height. The smoothing time makes it lag behind the crate.
    Engine::Fields::Apply(follow, {{"_target", &crate.GetTransform()},
                                   {"_followX", true},
                                   {"_xOptions.SmoothTime", 0.3f},
                                   {"_followZ", true},
                                   {"_zOptions.SmoothTime", 0.3f}});
    auto& rotator = ball.AddComponent<Miscellaneous::DistanceRotator>();

    // The walker stands on the mesh at its base; the goal marker shows above the touched point.
    auto& goal = scene.CreateObject("Goal");
    // The goal begins where the walker stands, and the driver remembers that place, so no trip is
    // reported until a touch moves it.
    goal.GetTransform().SetPosition(WalkerStart);
    Shape(scene, "Goal Marker", Engine::Primitives::Cylinder(), {0, 0.12f, 0}, {0.7f, 0.02f, 0.7f},
          {0.95f, 0.85f, 0.2f, 1}, &goal.GetTransform());
    auto& walker = Shape(scene, "Walker", Engine::Primitives::Capsule(), WalkerStart + Vector3(0, 1, 0),
                         {0.8f, 1, 0.8f}, {0.3f, 0.45f, 0.9f, 1});
    auto& agent = walker.AddComponent<Engine::NavAgent>();
    // The capsule's centre is created 1 above the ground, and the offset must match that or the
    // body would sink or float. The radius of 0.4 is half its width of 0.8.
    agent.SetBaseOffset(1);
    agent.SetRadius(0.4f);
    Engine::Fields::Apply(walker.AddComponent<Experimental::AgentMovementController>(),
                          {{"_touchManager", &walkTouch}, {"_target", &goal.GetTransform()}});

    auto& driver = scene.CreateObject("Toolkit Demo").AddComponent<ToolkitDemoDriver>();
    // The keys must match the names in the driver's VisitFields. One left out stays empty and
    // makes Created throw.
    Engine::Fields::Apply(driver, {{"_camera", &camera},
                                   {"_shaker", &shaker},
                                   {"_dragTouch", &dragTouch},
                                   {"_crate", &mover},
                                   {"_ball", &rotator},
                                   {"_walker", &agent},
                                   {"_goal", &goal.GetTransform()}});
}

}  // namespace App
