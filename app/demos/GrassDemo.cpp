/*
 * Sends a hider round a closed route over a small grass field and measures how often and how long
 * it stands in grass. BuildGrassDemo wires the scene: PathWalker moves the hider, a detector on
 * the same object senses the grass, and GrassDemoRun polls both every frame. In a headless run the
 * walker's first completed loop triggers the report and ends the application. GrassDemoHasGrassAt
 * repeats the patches of DemoField as plain geometry, so the two must be changed together.
 */
#include "app/demos/GrassDemo.h"

#include <fmt/format.h>

#include <cstdio>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/grass/GrassDetector.h"
#include "game/grass/GrassField.h"
#include "game/grass/GrassManager.h"
#include "game/grass/HiderTrail.h"
#include "game/grass/HiderTransparency.h"

// Does not move the object: the walk starts from wherever it stands and heads for the first point.
// A negative speed becomes 0, which makes Frame's step 0 and leaves the object still.
void PathWalker::SetPath(std::vector<Engine::Vector3> points, float speed) {
    _points = std::move(points);
    _speed = speed < 0 ? 0 : speed;
    _next = 0;
    _loops = 0;
    _walked = false;
}

void PathWalker::Frame() {
    if (_points.empty()) return;
    Engine::Transform& t = GetTransform();
    float step = _speed * Engine::Time::DeltaTime();
    // Several corners may fall within one frame's step.
    for (size_t guard = 0; guard < _points.size() && step > 0; ++guard) {
        // A step of 5 with 2 units left to the corner lands on the corner and carries the other 3
        // towards the next point. Coinciding points use up no step, so the guard, one pass per
        // point, is what ends the loop when all points are the same.
        const Engine::Vector3 target = _points[_next];
        const float left = Engine::Math::Distance(t.Position(), target);
        if (left > step) {
            t.SetPosition(Engine::Math::MoveTowards(t.Position(), target, step));
            _walked = true;
            return;
        }
        t.SetPosition(target);
        step -= left;
        // Reaching the first point counts as a loop only after some walking.
        _walked = _walked || left > 0;
        if (_next == 0 && _walked) ++_loops;
        _next = (_next + 1) % _points.size();
    }
}

namespace {
// Headless, the demo walks the hider once around its loop and reports what the detector saw.
class GrassDemoRun final : public Engine::Component {
public:
    void Wire(PathWalker& walker, GrassDetector& detector) {
        _walker = walker;
        _detector = detector;
    }

protected:
    void Frame() override {
        const GrassDetector* detector = _detector.Get();
        const PathWalker* walker = _walker.Get();
        if (!detector || !walker) return;
        const bool inGrass = detector->InGrass();
        if (inGrass && !_wasInGrass) ++_entries;
        if (inGrass) _secondsInGrass += Engine::Time::DeltaTime();
        _wasInGrass = inGrass;
        // The _ended flag keeps the report to one line even if further frames run after Quit.
        if (Engine::Application::IsHeadless() && walker->Loops() >= 1 && !_ended) {
            _ended = true;
            std::printf("%s\n", fmt::format("grass: the hider walked its loop in {:.1f} s, entered grass {} "
                                            "times and stood in it for {:.1f} s",
                                            Engine::Time::TimeSinceStart(), _entries, _secondsInGrass)
                                    .c_str());
            Engine::Application::Quit();
        }
    }

private:
    Engine::Ref<PathWalker> _walker;
    Engine::Ref<GrassDetector> _detector;
    bool _wasInGrass = false;
    bool _ended = false;
    int _entries = 0;
    float _secondsInGrass = 0;
};

GrassField::Settings DemoField() {
    GrassField::Settings s;
    s.fieldSize = {20, 20};
    s.patches = {
        {{5, 5}, {6, 6}, false, true},
        {{14, 14}, {8, 8}, true, true},
        {{14, 14}, {2, 2}, true, false},  // a bare patch inside the round one
        {{5, 15}, {6, 4}, false, true},
    };
    return s;
}
}  // namespace

bool GrassDemoHasGrassAt(float x, float z) {
    auto inRect = [&](float cx, float cz, float w, float l) {
        return std::abs(x - cx) < w / 2 && std::abs(z - cz) < l / 2;
    };
    // Squared distances to the round patch's centre: its size of 8 gives radius 4, hence 16, and
    // the bare patch's size of 2 gives radius 1. Comparisons are strict here and in inRect, so a
    // point exactly on an edge has no grass.
    const float d2 = (x - 14) * (x - 14) + (z - 14) * (z - 14);
    return inRect(5, 5, 6, 6) || inRect(5, 15, 6, 4) || (d2 < 16 && d2 > 1);
}

void BuildGrassDemo(Engine::Scene& scene) {
    using namespace Engine;
    const GrassField::Rig rig = GrassField::Build(scene, DemoField());

    SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    // Far enough back that the whole field fits a portrait screen's narrow width too.
    cameraObject.GetTransform().SetPosition({10, 34, -12});
    cameraObject.GetTransform().SetRotation(Math::Euler(58, 0, 0));
    Camera& camera = cameraObject.AddComponent<Camera>();
    // Clears the mask layer's bit, so this camera draws every layer but that one.
    camera.SetCullingMask(~(1 << GrassField::MaskLayer));
    camera.SetBackgroundColor({0.62f, 0.8f, 0.95f, 1});

    SceneObject& hider = scene.CreateObject("Hider");
    // The same spot as the path's first point. The first arrival therefore covers no distance and
    // is not counted as a loop.
    hider.GetTransform().SetPosition({1, 0, 5});
    SceneObject& body = scene.CreateObject("Body", &hider.GetTransform());
    body.GetTransform().SetLocalPosition({0, 1, 0});
    body.GetTransform().SetLocalScale({0.8f, 0.5f, 0.8f});
    body.AddComponent<MeshFilter>().SetMesh(Primitives::Capsule());
    auto bodyMaterial = std::make_shared<Material>("Transparent/Diffuse");
    bodyMaterial->SetMainColor({0.95f, 0.45f, 0.2f, 1});
    MeshRenderer& bodyRenderer = body.AddComponent<MeshRenderer>();
    bodyRenderer.SetMaterial(bodyMaterial);

    auto& detector = hider.AddComponent<GrassDetector>();
    Fields::Apply(detector, {{"_grassManager", static_cast<Object*>(rig.manager)}});
    auto& fade = hider.AddComponent<HiderTransparency>();
    Fields::Apply(fade, {{"_renderer", static_cast<Object*>(&bodyRenderer)}});
    auto& trail = hider.AddComponent<TrailRenderer>();
    trail.SetWidth(0.4f);
    trail.SetStartColor({1, 1, 1, 0.85f});
    Fields::Apply(hider.AddComponent<HiderTrail>(), {{"_detector", static_cast<Object*>(&detector)}});
    // Across the near rectangle, through the round patch and its bare centre, back by the far one.
    auto& walker = hider.AddComponent<PathWalker>();
    // The lap is about 46 units long, so at speed 3 it takes a little over 15 seconds.
    walker.SetPath({{1, 0, 5}, {10, 0, 5}, {14, 0, 8}, {14, 0, 19}, {5, 0, 15}, {1, 0, 10}}, 3);
    scene.CreateObject("Grass Demo").AddComponent<GrassDemoRun>().Wire(walker, detector);
}
