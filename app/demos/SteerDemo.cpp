/*
 * Measures how closely a seeker follows a finger on a flat field and prints three figures.
 * BuildSteerDemo assembles the scene from the shared parts and hands its rigid body, seeker and
 * camera to a driver component. The driver scripts all finger input up front, noting the frame
 * numbers at which the reversal and the sides of the square begin. As the scene runs, it counts
 * its own frames against those numbers, so one call of Frame must match one scripted input frame.
 * With no script the list of legs stays empty and nothing is measured.
 */
#include "app/demos/SteerDemo.h"
#include "app/demos/DemoCaption.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/ActorBuilder.h"
#include "app/scenes/SceneParts.h"
#include "engine/core/Fields.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Plane.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "game/Seeker.h"
#include "toolkit/controls/TouchManager.h"
#include "toolkit/extensions/CameraExtensions.h"

namespace App {

namespace {

using Engine::Vector2;
using Engine::Vector3;

constexpr int kSteadyFrames = 12;  // 0.2 s at 60 frames per second
// Largest angle between the newest heading and the others in the window for the motion to count as
// steady.
constexpr float kSteadyDegrees = 1;
// Ground speed at or below which the velocity is too small to give a usable heading.
constexpr float kMovingSpeed = 1;

// Drops the vertical part, so that falling or settling on the field does not disturb speeds and
// angles.
Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}

// Plays the scripted finger and measures the seeker's answer to it, frame by frame.
class SteerDemoDriver final : public Engine::Component {
public:
    // These names must match the keys that BuildSteerDemo passes to Fields::Apply.
    void VisitFields(Engine::FieldVisitor& v) override {
        v.Field("_body", _body);
        v.Field("_seeker", _seeker);
        v.Field("_camera", _camera);
    }

protected:
    // Needs only the screen size, not the fields, which BuildSteerDemo sets after adding the
    // component.
    void Created() override {
        Engine::Runtime& runtime = Engine::Runtime::Current();
        if (!Engine::Application::IsHeadless() || runtime.InputSource()) return;
        auto input = std::make_shared<Engine::ScriptedInput>();
        Script(*input);
        runtime.SetInputSource(input);
    }

    void Frame() override {
        // The frame counter stands still too while this returns early.
        if (_legs.empty() || !_body || !_seeker) return;
        const float now = Engine::Time::TimeSinceStart();
        const Vector3 v = Flat(_body->Velocity());
        const bool moving = Engine::Math::Magnitude(v) > kMovingSpeed;

        // The heading just before the finger turns back is the one the reversal is judged against.
        if (_frame == _reverseFrame) {
            _reverseStart = now;
            _oldHeading = Engine::Math::Normalize(v);
        }
        // A negative _reverseSeconds means not turned yet, so only the first frame past 90° is
        // recorded. If that is frame 99 after a reversal at frame 81, the result is 18 frames, or
        // 0.30 s.
        if (_frame >= _reverseFrame && _reverseSeconds < 0 && moving &&
            Engine::Math::Angle(_oldHeading, v) > 90)
            _reverseSeconds = now - _reverseStart;

        // Steady: the heading held within a degree for the last 0.2 s.
        _headings.push_back(moving ? Engine::Math::Normalize(v) : Vector3(0));
        // Thirteen headings span twelve frame intervals, which is the 0.2 s.
        if (_headings.size() > kSteadyFrames + 1) _headings.pop_front();
        const bool steady = _headings.size() == kSteadyFrames + 1 &&
                            std::all_of(_headings.begin(), _headings.end(), [&](Vector3 h) {
                                // Slow frames were stored as zero vectors, so a single one in the
                                // window makes it unsteady.
                                return Engine::Math::Magnitude(h) > 0 &&
                                       Engine::Math::Angle(h, _headings.back()) < kSteadyDegrees;
                            });
        // The facing is compared only in steady motion, as during a turn it is bound to trail the
        // velocity.
        if (steady) _coneLag = std::max(_coneLag, Engine::Math::Angle(Flat(_seeker->Forward()), v));

        for (Leg& leg : _legs) {
            // Projected on the leg's first frame, because the result depends on where the camera
            // is at that moment.
            if (_frame == leg.start) leg.drawn = Drawn(leg.from, leg.to);
            // Keeps the worst angle over all four sides. Standing still while a side is held
            // counts as 180°, the largest error there is.
            if (_frame >= leg.measureFrom && _frame <= leg.end)
                _squareError = std::max(_squareError, moving ? Engine::Math::Angle(leg.drawn, v) : 180.0f);
        }

        if (_frame == _endFrame) {
            // If the velocity never passed 90°, the whole time from the reversal to the end is
            // reported instead of -1.
            if (_reverseSeconds < 0) _reverseSeconds = now - _reverseStart;
            std::printf("%s\n", fmt::format("steer: reverse {:.2f} s, cone lag {:.1f}°, square error {:.1f}°",
                                            _reverseSeconds, _coneLag, _squareError)
                                    .c_str());
            // With no legs left, later calls return at the top, so the result is printed once even
            // if frames still run after Quit.
            _legs.clear();
            Engine::Application::Quit();
        }
        ++_frame;
    }

    // In a window nothing is scripted: the player steers and the demo says how.
    void DrawGui() override { DrawDemoCaption("Drag to steer"); }

private:
    // One side of the square: the finger's two pixels, the frames it covers, and the ground
    // direction filled in when it starts. Both measureFrom and end are inclusive.
    struct Leg {
        Vector2 from, to;
        int start, measureFrom, end;
        Vector3 drawn{0};
    };

    // The finger's travel from one pixel to another, laid on the ground as the drag input does.
    Vector3 Drawn(Vector2 from, Vector2 to) const {
        // Without a camera the direction is the zero vector.
        const Engine::Camera* camera = _camera.Get();
        if (!camera) return Vector3(0);
        const Engine::Plane ground(Engine::Vectors::Up, Vector3(0));
        Vector3 a, b;
        Orlemby::Extensions::CameraExtensions::ScreenToPlanePoint(*camera, {from.x, from.y, 0}, ground, a);
        Orlemby::Extensions::CameraExtensions::ScreenToPlanePoint(*camera, {to.x, to.y, 0}, ground, b);
        // Only the direction matters, since the angle to the velocity is what gets measured.
        return Engine::Math::Normalize(Flat(b - a));
    }

    // Queues the whole finger path and fills in the frame numbers that Frame compares with. Each
    // NextFrame must be matched by one step of the local count, or every later mark would be off.
    void Script(Engine::ScriptedInput& input) {
        const float w = static_cast<float>(Engine::Screen::Width());
        const float h = static_cast<float>(Engine::Screen::Height());
        const float side = w / 3;
        int frames = 0;
        const auto idle = [&](int count) {
            for (int i = 0; i < count; ++i, ++frames) input.NextFrame();
        };
        // Starts at step 1, since the finger is already at the first point, and the last step
        // lands exactly on the second.
        const auto move = [&](Vector2 from, Vector2 to, int steps) {
            for (int i = 1; i <= steps; ++i, ++frames)
                input.PointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)))
                    .NextFrame();
        };

        idle(20);  // the capsule settles on the field
        Vector2 at{w * 0.4f, h * 0.4f};
        input.PointerDown(at).NextFrame();
        ++frames;
        // Right for 1 s: half a second of travel, half a second held.
        move(at, at + Vector2{side, 0}, 30);
        at += Vector2{side, 0};
        idle(30);
        // The reversal: a third of the width in 0.15 s, then held.
        _reverseFrame = frames;
        move(at, at - Vector2{side, 0}, 9);
        at -= Vector2{side, 0};
        idle(45);
        // The square: each side in 0.3 s, then held for 0.7 s; the last 0.4 s of the hold count.
        for (const Vector2 step :
             {Vector2{0, side}, Vector2{side, 0}, Vector2{0, -side}, Vector2{-side, 0}}) {
            // The first side starts at frame 135: travel takes 18 frames, 18 more let the motion
            // settle, and frames 171 to 194 are measured. The next side starts at 195.
            Leg leg{at, at + step, frames, frames + 18 + 18, frames + 18 + 42 - 1};
            move(at, at + step, 18);
            at += step;
            idle(42);
            _legs.push_back(leg);
        }
        input.PointerUp().NextFrame();
        ++frames;
        idle(10);
        // The count starts at 0, so the last of 386 scripted frames is number 385.
        _endFrame = frames - 1;
    }

    Engine::Ref<Engine::RigidBody> _body;
    Engine::Ref<Seeker> _seeker;
    Engine::Ref<Engine::Camera> _camera;
    std::vector<Leg> _legs;
    std::deque<Vector3> _headings;
    int _frame = 0, _reverseFrame = -1, _endFrame = -1;
    float _reverseStart = 0, _reverseSeconds = -1;
    Vector3 _oldHeading{0};
    float _coneLag = 0, _squareError = 0;
};

}  // namespace

void BuildSteerDemo(Engine::Scene& scene) {
    // The touch manager, the input plane and the camera go into the cast first, because
    // AddDragControl reads the first two from it.
    SceneParts::Cast cast;
    auto& camera = SceneParts::AddGameCamera(scene, Vector3(0));
    camera.SetBackgroundColor({0.45f, 0.62f, 0.82f, 1});
    cast.camera = &camera;
    auto& inputObject = scene.CreateObject("Input");
    cast.touch = &inputObject.AddComponent<Orlemby::Controls::TouchManager>();
    Engine::Fields::Apply(*cast.touch, {{"_mainCamera", static_cast<Engine::Object*>(&camera)}});
    scene.CreateObject("Event System").AddComponent<Engine::EventSystem>();
    cast.inputPlane = &scene.CreateObject("Input Plane").GetTransform();
    scene.CreateObject("Sun").GetTransform().SetRotation(Engine::Math::Euler(50, -30, 0));

    auto& field = scene.CreateObject("Field");
    // The box is 1 high, so its top lies at height 0, the same plane Drawn projects onto.
    field.GetTransform().SetPosition({0, -0.5f, 0});
    field.AddComponent<Engine::BoxCollider>().SetSize({200, 1, 200});
    // The scale sits on this child and not on the field, so the posts, also children of the field,
    // are not stretched by it.
    auto& ground = scene.CreateObject("Ground", &field.GetTransform());
    ground.GetTransform().SetLocalScale({200, 1, 200});
    SceneParts::AddMesh(ground, Engine::Primitives::Box(),
                        SceneParts::MakeMaterial("Lit/Diffuse", {0.42f, 0.6f, 0.33f, 1}));
    // Posts on a grid, so that the motion shows in a window.
    for (int x = -30; x <= 30; x += 5)
        for (int z = -30; z <= 30; z += 5) {
            auto& post = scene.CreateObject("Post", &field.GetTransform());
            // 0.55 above a field at -0.5 puts the centre at 0.05, half the post's height. Posts
            // have no collider and do not hinder the seeker.
            post.GetTransform().SetLocalPosition({static_cast<float>(x), 0.55f, static_cast<float>(z)});
            post.GetTransform().SetLocalScale({0.15f, 0.1f, 0.15f});
            SceneParts::AddMesh(post, Engine::Primitives::Box(),
                                SceneParts::MakeMaterial("Lit/Diffuse", {0.3f, 0.45f, 0.25f, 1}));
        }

    auto& o = scene.CreateObject("Seeker");
    auto& body = scene.CreateObject("Body", &o.GetTransform());
    body.GetTransform().SetLocalPosition({0, 0.9f, 0});
    SceneParts::AddMesh(body, Engine::Primitives::Capsule(),
                        SceneParts::MakeMaterial("Lit/Diffuse", {0.15f, 0.15f, 0.2f, 1}));
    auto& visor = scene.CreateObject("Visor", &body.GetTransform());
    visor.GetTransform().SetLocalPosition({0, 0.5f, 0.4f});
    visor.GetTransform().SetLocalScale({0.7f, 0.2f, 0.3f});
    SceneParts::AddMesh(visor, Engine::Primitives::Box(),
                        SceneParts::MakeMaterial("Unlit/Color", {1, 0.9f, 0.3f, 1}));
    auto& seeker = o.AddComponent<Seeker>();
    Engine::Fields::Apply(seeker,
                          {{"_forwardReference", static_cast<Engine::Object*>(&body.GetTransform())}});
    // Adds the rigid body that the driver is given below, so it has to come before that lookup.
    SceneParts::AddDragControl(scene, o, SceneParts::Steering::kSeekerSpeed, cast);
    SceneParts::AddTurning(o, body.GetTransform());
    SceneParts::FollowWithCamera(camera, o.GetTransform());

    auto& driver = scene.CreateObject("Steer Demo").AddComponent<SteerDemoDriver>();
    Engine::Fields::Apply(driver,
                          {{"_body", static_cast<Engine::Object*>(o.GetComponent<Engine::RigidBody>())},
                           {"_seeker", static_cast<Engine::Object*>(&seeker)},
                           {"_camera", static_cast<Engine::Object*>(&camera)}});
}

}  // namespace App
