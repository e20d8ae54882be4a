#include "app/demos/DragDemo.h"
#include "app/demos/DemoCaption.h"

#include <fmt/format.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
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
#include "toolkit/controls/SimpleCharacterController.h"
#include "toolkit/controls/SimpleCharacterControllerInput.h"
#include "toolkit/controls/TouchManager.h"

namespace App {

namespace {

using Engine::Vector2;
using Engine::Vector3;

// A flat-coloured mesh under parent, scaled to size.
void Visual(Engine::Scene& scene, Engine::Transform& parent, std::shared_ptr<Engine::Mesh> mesh, Vector3 size,
            Engine::Color color) {
    // The mesh sits on a child so that its scale stays off the parent, whose collider and other
    // children keep their own sizes.
    auto& visual = scene.CreateObject("Visual", &parent);
    visual.GetTransform().SetLocalScale(size);
    visual.AddComponent<Engine::MeshFilter>().SetMesh(std::move(mesh));
    auto material = std::make_shared<Engine::Material>("Lit/Diffuse");
    material->SetMainColor(color);
    visual.AddComponent<Engine::MeshRenderer>().SetMaterial(std::move(material));
}

// Headless, plays a scripted finger through the phases and reports the character after each;
// in a window it only shows how to steer.
class DragDemoDriver final : public Engine::Component {
public:
    void VisitFields(Engine::FieldVisitor& v) override { v.Field("_character", _character); }

protected:
    // Leaving early keeps _phases empty, which turns Frame into a no-op, so a windowed run or one
    // with its own input source is not ended from here.
    void Created() override {
        Engine::Runtime& runtime = Engine::Runtime::Current();
        // A test (or anything else) feeding the input keeps control of the character.
        if (!Engine::Application::IsHeadless() || runtime.InputSource()) return;
        auto input = std::make_shared<Engine::ScriptedInput>();
        Script(*input);
        runtime.SetInputSource(input);
    }

    // Counts its own calls from 0, just as Script counts the batches it queues, so _frame can be
    // compared with endFrame directly.
    void Frame() override {
        if (_phases.empty()) return;
        // The test is for equality, so end frames must rise strictly: a phase that queued no
        // frames would share its predecessor's mark, never match, and hold up the report and the
        // quit.
        if (_frame == _phases[_next].endFrame) {
            // Without a character the report reads (0.00, 0.00, 0.00) instead of failing.
            const Vector3 p = _character ? _character->Position() : Vector3(0);
            std::printf("%s\n", fmt::format("drag: {}: character at ({:.2f}, {:.2f}, {:.2f})",
                                            _phases[_next].name, p.x, p.y, p.z)
                                    .c_str());
            // Once the last phase is printed, _next is past the end. Clearing the list makes a
            // further call return before it indexes _phases.
            if (++_next == _phases.size()) {
                _phases.clear();
                Engine::Application::Quit();
            }
        }
        ++_frame;
    }

    void DrawGui() override { DrawDemoCaption("Drag to steer"); }

private:
    struct Phase {
        std::string name;
        int endFrame;  // the last scripted frame of the phase
    };

    // One batch of pointer events per frame; the phase ends with the last frame queued so far.
    void Script(Engine::ScriptedInput& input) {
        // Positions are fractions of the screen size as read here, once; a size change after this
        // would not move the queued points.
        const float w = static_cast<float>(Engine::Screen::Width());
        const float h = static_cast<float>(Engine::Screen::Height());
        int frames = 0;
        // Queues frames without a pointer event, so a finger that is down stays down where it is.
        const auto idle = [&](int count) {
            for (int i = 0; i < count; ++i, ++frames) input.NextFrame();
        };
        const auto press = [&](Vector2 at) {
            input.PointerDown(at).NextFrame();
            ++frames;
        };
        // Starts at i = 1 because the finger is already at from, and lands exactly on to. The
        // first drag, 0.31 to 0.52 of the height in 5 steps, passes 0.352, 0.394, 0.436 and 0.478.
        const auto move = [&](Vector2 from, Vector2 to, int steps) {
            for (int i = 1; i <= steps; ++i, ++frames)
                input.PointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)))
                    .NextFrame();
        };
        const auto release = [&] {
            input.PointerUp().NextFrame();
            ++frames;
        };
        // frames is a count and endFrame a zero-based index, hence the - 1. The first phase queues
        // 20 + 1 + 5 + 20 + 1 + 5 = 52 frames and ends on 51; the others end on 124, 299 and 360.
        const auto end = [&](const char* name) { _phases.push_back({name, frames - 1}); };

        idle(20);  // the capsule settles on the field
        press({w * 0.5f, h * 0.31f});
        move({w * 0.5f, h * 0.31f}, {w * 0.5f, h * 0.52f}, 5);
        idle(20);
        release();
        idle(5);
        end("up");
        press({w * 0.5f, h * 0.42f});
        // A quick flick, a little down too: the press sends it on along its last heading, and the
        // target keeps that forward offset until the finger takes it back.
        move({w * 0.5f, h * 0.42f}, {w * 0.19f, h * 0.385f}, 2);
        idle(70);
        end("into the wall");
        // The same finger swings the target over to the ramp's side.
        move({w * 0.19f, h * 0.385f}, {w * 0.81f, h * 0.385f}, 5);
        // Longer than the wall phase, as the way is longer: from the wall's face at x = -5.5 to
        // the ramp's foot is about 12 units.
        idle(170);
        end("onto the slope");
        release();
        idle(60);
        end("released");
    }

    Engine::Ref<Engine::RigidBody> _character;
    std::vector<Phase> _phases;
    size_t _next = 0;
    int _frame = 0;
};

}  // namespace

void BuildDragDemo(Engine::Scene& scene) {
    auto& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Engine::Camera>().SetBackgroundColor({0.45f, 0.62f, 0.82f, 1});
    // High and far enough back that a portrait screen spans the wall to the ramp's top.
    cameraObject.GetTransform().SetPosition({1.5f, 25, -13});
    // Aimed after the position is set, since the direction depends on it. Sharing x = 1.5 with the
    // target keeps the view straight along +z, tilted down by about 62°.
    cameraObject.GetTransform().LookAt(Vector3(1.5f, 0, 0));
    auto& touch = scene.CreateObject("Touch");
    auto& manager = touch.AddComponent<Orlemby::Controls::TouchManager>();
    scene.CreateObject("EventSystem").AddComponent<Engine::EventSystem>();

    // The size goes to the collider and, separately, to the child mesh's scale; the object itself
    // stays unscaled, so size is not applied twice.
    const auto box = [&](const char* name, Vector3 center, Vector3 size, Vector3 euler, Engine::Color color) {
        auto& o = scene.CreateObject(name);
        o.GetTransform().SetPositionAndRotation(center, Engine::Math::Euler(euler));
        o.AddComponent<Engine::BoxCollider>().SetSize(size);
        Visual(scene, o.GetTransform(), Engine::Primitives::Box(), size, color);
    };
    // Centred half its thickness below zero, which puts the walkable top at y = 0; the wall, 2
    // high and centred at y = 1, stands on it.
    box("Field", {0, -0.5f, 0}, {30, 1, 30}, {0, 0, 0}, {0.42f, 0.6f, 0.33f, 1});
    box("Wall", {-6, 1, 0}, {1, 2, 10}, {0, 0, 0}, {0.55f, 0.5f, 0.47f, 1});
    // Rising 60° toward +x; it meets the field near x = 6.7.
    box("Ramp", {7, 0, 0}, {8, 0.5f, 6}, {0, 0, 60}, {1.0f, 0.72f, 0.38f, 1});
    auto& planeOrigin = scene.CreateObject("Input Plane");

    auto& character = scene.CreateObject("Character");
    character.GetTransform().SetPosition({0, 1, 0});
    auto& body = character.AddComponent<Engine::RigidBody>();
    character.AddComponent<Engine::CapsuleCollider>();
    character.AddComponent<Orlemby::Controls::SimpleCharacterController>();
    Visual(scene, character.GetTransform(), Engine::Primitives::Capsule(), Vector3(1),
           {0.95f, 0.8f, 0.2f, 1});
    // A child of the character, so it travels and turns with it, starting one unit ahead.
    auto& target = scene.CreateObject("Target", &character.GetTransform());
    target.GetTransform().SetLocalPosition({0, 0, 1});
    Visual(scene, target.GetTransform(), Engine::Primitives::Sphere(), Vector3(0.35f), {0.9f, 0.2f, 0.2f, 1});
    // Fields are matched by these strings, so renaming one in the component compiles but breaks
    // the link here. The objects pointed to must already exist.
    Engine::Fields::Apply(character.AddComponent<Orlemby::Controls::SimpleCharacterControllerInput>(),
                          {{"_touchManager", &manager},
                           {"_inputPlaneOrigin", &planeOrigin.GetTransform()},
                           {"_target", &target.GetTransform()},
                           {"_useMaxTargetExtension", true}});

    auto& driver = scene.CreateObject("Drag Demo").AddComponent<DragDemoDriver>();
    // The name must stay the one VisitFields gives.
    Engine::Fields::Apply(driver, {{"_character", &body}});
}

}  // namespace App
