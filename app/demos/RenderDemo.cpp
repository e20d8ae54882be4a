/*
 * Builds one scene that exercises the drawing and UI features side by side, and keeps it moving
 * with a driver component. BuildRenderDemo creates the objects, then passes the moving ones to
 * DemoDriver, which updates them each frame from the time since start. Two cameras divide the
 * scene by layer: one draws a few discs into a texture, and the main one draws the rest, including
 * a quad that shows that texture. In a headless run the driver stops after a fixed time, counts
 * one click and prints its totals.
 */
#include "app/demos/RenderDemo.h"

#include <fmt/format.h>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/platform/Application.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {
// The two cameras use this bit in opposite ways: the texture camera draws this layer alone and the
// main camera draws everything else.
constexpr int TextureLayer = 9;

// Returns the renderer because callers can reach the transform, the object and the material from
// it. Every call makes its own material, so a later change, such as the glass's alpha, affects one
// shape.
MeshRenderer& Shape(Scene& scene, const char* name, std::shared_ptr<Mesh> mesh, Vector3 position, Color color,
                    const char* shader = "Lit/Diffuse") {
    auto& object = scene.CreateObject(name);
    object.GetTransform().SetPosition(position);
    object.AddComponent<MeshFilter>().SetMesh(std::move(mesh));
    auto& renderer = object.AddComponent<MeshRenderer>();
    auto material = std::make_shared<Material>(shader);
    material->SetMainColor(color);
    renderer.SetMaterial(std::move(material));
    return renderer;
}

// Moves the trail around, bursts particles, flips the animator, counts clicks.
class DemoDriver final : public Component {
public:
    // The references may be empty: Frame, Clicked and EndHeadless test each one before use and
    // skip the part that is absent.
    void Wire(Transform& trail, ParticleEffect& burst, Animator& animator, Text& label) {
        _trail = trail;
        _burst = burst;
        _animator = animator;
        _label = label;
    }
    void Clicked() {
        ++_clicks;
        if (_label) _label->SetText(fmt::format("Clicked {}", _clicks));
    }

    // Headless, the demo runs one animator cycle, presses its button and reports what it drew.
    static constexpr float HeadlessSeconds = 4.0f;

protected:
    void FirstFrame() override {
        // This first burst is not counted in _bursts, which is why the report adds 1.
        if (_burst) _burst->Play();
    }
    void Frame() override {
        const float t = Time::TimeSinceStart();
        // An ellipse 2.5 to either side and 1.2 in depth around (0, 0.3, -1.5). Time is doubled,
        // so one round takes pi, about 3.14, seconds.
        if (_trail) _trail->SetPosition({std::cos(t * 2) * 2.5f, 0.3f, -1.5f + std::sin(t * 2) * 1.2f});
        _sinceBurst += Time::DeltaTime();
        if (_burst && _sinceBurst >= 1.0f) {
            // The timer restarts from zero and drops any overshoot, so bursts are at least a
            // second apart: with frames of 0.3 s they come every 1.2 s.
            _sinceBurst = 0;
            _burst->Play();
            ++_bursts;
        }
        if (_animator) {
            // Two seconds moving, then two seconds idle. As _moving starts false, the first frame
            // already counts as a switch. A smooth run of 4 seconds counts three: at the start, at
            // 2 s and at 4 s.
            const bool moving = std::fmod(t, 4.0f) < 2.0f;
            if (moving != _moving) ++_animatorSwitches;
            _moving = moving;
            _animator->SetBool("move", moving);
            _animator->SetBool("idle", !moving);
        }
        // Comes last, so that a burst or a switch made in the final frame is still in the report.
        if (Application::IsHeadless() && t >= HeadlessSeconds) EndHeadless();
    }
    void DrawGui() override {
        GuiStyle style;
        style.fontSize = Screen::Height() / 28;
        style.alignment = TextAnchor::MiddleCenter;
        style.textColor = Colors::White;
        // A band below the top edge, taller than the font, so no glyph reaches out of the screen.
        const auto h = static_cast<float>(Screen::Height());
        Gui::Label({0, h * 0.015f, static_cast<float>(Screen::Width()), h * 0.06f}, "DrawGui label", style);
    }
    void DrawGizmos() override {
        Gizmos::SetColor(Colors::Yellow);
        Gizmos::DrawWireSphere({0, 0.5f, -2.5f}, 0.8f);
        // Raised 0.01 above the ground so that the line does not lie in the same plane as the
        // ground's surface.
        Gizmos::DrawLine({-4, 0.01f, -3}, {4, 0.01f, -3});
    }

private:
    Ref<Transform> _trail;
    Ref<ParticleEffect> _burst;
    Ref<Animator> _animator;
    Ref<Text> _label;
    float _sinceBurst = 0;
    int _clicks = 0;
    int _bursts = 0;
    int _animatorSwitches = 0;
    bool _moving = false;
    bool _ended = false;

    void EndHeadless() {
        if (_ended) return;
        _ended = true;
        // Calls the handler directly, without a pointer event, and does so before the label is
        // read: with no earlier clicks the report says "Clicked 1".
        Clicked();
        std::printf("%s\n", fmt::format("render: {} frames in {:g} s, {} particle bursts, {} animator "
                                        "switches, button reads '{}'",
                                        Time::FrameCount(), HeadlessSeconds, _bursts + 1, _animatorSwitches,
                                        _label ? _label->GetText() : std::string())
                                .c_str());
        Application::Quit();
    }
};
}  // namespace

void BuildRenderDemo(Scene& scene) {
    auto& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.SetBackgroundColor({0.45f, 0.62f, 0.82f, 1});
    // Every bit except the texture layer's, so the discs show up in the main view only by way of
    // the quad.
    camera.SetCullingMask(~(1 << TextureLayer));
    cameraObject.GetTransform().SetPosition({0, 5.5f, -9});
    // The position has to be set first, because the direction to the target depends on it.
    cameraObject.GetTransform().LookAt({0, 0.8f, 0});

    auto& ground = Shape(scene, "Ground", Primitives::Plane(), {0, 0, 0}, {0.42f, 0.55f, 0.35f, 1});
    ground.GetTransform().SetLocalScale({1.2f, 1, 1});
    Shape(scene, "Cube", Primitives::Box(), {RenderDemo::CubeX, 0.5f, 0}, {0.85f, 0.15f, 0.12f, 1});
    Shape(scene, "Sphere", Primitives::Sphere(), {RenderDemo::SphereX, 0.5f, 0}, {0.15f, 0.3f, 0.9f, 1});
    auto& capsule = Shape(scene, "Capsule", Primitives::Capsule(), {0.6f, 1, 0}, {0.95f, 0.8f, 0.2f, 1});
    capsule.GetTransform().SetLocalScale(Vector3(0.8f));
    auto& animator = capsule.Object().AddComponent<Animator>();
    Shape(scene, "Cylinder", Primitives::Cylinder(), {2.4f, 0.6f, 0}, {0.6f, 0.3f, 0.8f, 1})
        .GetTransform()
        .SetLocalScale({0.8f, 0.6f, 0.8f});
    Shape(scene, "Cone", Primitives::Cone(), {-1.8f, 0, 2.2f}, {0.95f, 0.5f, 0.15f, 1});
    auto& glass =
        Shape(scene, "Glass", Primitives::Sphere(), {0, 0.8f, -2.5f}, {1, 1, 1, 1}, "Transparent/Diffuse");
    glass.GetTransform().SetLocalScale(Vector3(1.4f));
    // The see-through look is set by this property; the main colour given above has an alpha of 1.
    glass.Material()->SetFloat("_Alpha", 0.45f);

    auto& trailObject = scene.CreateObject("Trail");
    auto& trail = trailObject.AddComponent<TrailRenderer>();
    trail.SetTime(1.2f);
    trail.SetWidth(0.35f);
    trail.SetStartColor({1, 1, 1, 0.9f});
    auto& burstObject = scene.CreateObject("Burst");
    burstObject.GetTransform().SetPosition({-2.2f, 1.8f, -1});
    auto& burst = burstObject.AddComponent<ParticleEffect>();

    // A render texture drawn by an orthographic camera looking down at shapes of its own layer.
    auto texture = std::make_shared<RenderTexture>(128, 128, TextureFormat::RGBA8);
    auto& rtCameraObject = scene.CreateObject("Texture Camera");
    rtCameraObject.GetTransform().SetPosition({20, 10, 0});
    // Turned a quarter about x to look straight down. The discs get the same turn below, so they
    // lie flat under it.
    rtCameraObject.GetTransform().SetRotation(Math::Euler(90, 0, 0));
    auto& rtCamera = rtCameraObject.AddComponent<Camera>();
    rtCamera.SetOrthographic(true);
    rtCamera.SetOrthographicSize(2);
    rtCamera.SetDepth(-1);
    rtCamera.SetCullingMask(1 << TextureLayer);
    rtCamera.SetBackgroundColor({0.1f, 0.1f, 0.1f, 1});
    rtCamera.SetTargetTexture(texture);
    // The comparisons become 0 or 1 colour channels: red at (19, 0, -0.8), green at (20, 0, 0) and
    // blue at (21, 0, 0.8), a diagonal centred under the camera at x = 20.
    for (int i = 0; i < 3; ++i) {
        auto& disc = Shape(scene, "Texture Disc", Primitives::Disc(),
                           {19 + static_cast<float>(i), 0, -0.8f + 0.8f * static_cast<float>(i)},
                           Color(i == 0, i == 1, i == 2, 1), "Unlit/Color");
        disc.GetTransform().SetRotation(Math::Euler(90, 0, 0));
        disc.GetTransform().SetLocalScale(Vector3(1.6f));
        // Must follow for every disc, otherwise the main camera would draw it and the texture
        // camera would not.
        disc.Object().SetLayer(TextureLayer);
    }
    auto& screenQuad = Shape(scene, "Texture Quad", Primitives::Quad(), {0, RenderDemo::ScreenQuadY, 2.5f},
                             Colors::White, "Unlit/Texture");
    screenQuad.GetTransform().SetLocalScale(Vector3(2.2f));
    // Looks at a point as far behind the quad as the camera is in front, here (0, -0.3, 14), so
    // the quad's forward axis points away from the camera and its visible face turns towards it.
    screenQuad.GetTransform().LookAt(
        screenQuad.GetTransform().Position() +
        (screenQuad.GetTransform().Position() - cameraObject.GetTransform().Position()));
    // The quad and the texture camera share this one texture, so what the camera draws appears
    // here without a copy.
    screenQuad.Material()->SetMainTexture(texture);

    // UI: a title and a button along the bottom.
    auto& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    scene.CreateObject("EventSystem").AddComponent<EventSystem>();
    auto& title = scene.CreateObject("Title", &canvasObject.GetTransform());
    title.AddComponent<RectTransform>().Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -130}, {1000, 120});
    auto& titleText = title.AddComponent<Text>();
    titleText.SetText("Render demo");
    titleText.SetFontSize(80);
    titleText.SetColor(Colors::White);
    auto& buttonObject = scene.CreateObject("Button", &canvasObject.GetTransform());
    buttonObject.AddComponent<RectTransform>().Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 120}, {520, 150});
    buttonObject.AddComponent<Image>().SetColor({0.15f, 0.15f, 0.2f, 0.9f});
    auto& button = buttonObject.AddComponent<Button>();
    auto& labelObject = scene.CreateObject("Label", &buttonObject.GetTransform());
    // Anchored from corner to corner of the button with no size of its own, so the label keeps
    // covering the button if that is resized.
    labelObject.AddComponent<RectTransform>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& label = labelObject.AddComponent<Text>();
    label.SetText("Button");
    label.SetFontSize(64);
    label.SetColor(Colors::White);

    auto& driver = scene.CreateObject("Demo").AddComponent<DemoDriver>();
    driver.Wire(trailObject.GetTransform(), burst, animator, label);
    // The handler keeps a plain reference to the driver, so the driver must live for as long as
    // the button can be clicked.
    button.OnClick().Add([&driver] { driver.Clicked(); });
}

}  // namespace Engine
