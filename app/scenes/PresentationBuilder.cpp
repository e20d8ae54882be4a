/*
 * Builds what the game scene shows on top of its characters: motion looks, trails, ground rings,
 * edge arrows, the seeker's reach, the concealment box, the freed toast and the frame-rate label.
 * The Add functions create objects, wire components to each other by field name through Apply, and
 * return a component the caller can wire further. The edge arrows combine a pointer that an
 * indicator holds with a child image, for which ArrowSprite picks one of the ready-drawn textures.
 * The pickers are left without a manager here, because the scene creates its GameManager later and
 * fills that field in afterwards.
 */
#include "app/scenes/PresentationBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ConcealmentCue.h"
#include "game/FreedToast.h"
#include "game/Hider.h"
#include "game/HiderMarker.h"
#include "game/OffscreenTargetIndicator.h"
#include "game/OffscreenTargetPicker.h"
#include "game/SeekerReach.h"
#include "game/Settings.h"
#include "game/VelocityAnimator.h"
#include "game/grass/GrassDetector.h"
#include "game/grass/HiderTrail.h"
#include "toolkit/debug_utilities/FpsDisplay.h"

namespace {

// Sixteen directions are 22.5 degrees apart, so the chosen picture is at most 11.25 degrees off
// the wanted angle.
constexpr int kArrowDirections = 16;
constexpr int kArrowTexels = 64;

// An arrow pointing at angle radians from up (counter-clockwise), white on clear.
std::shared_ptr<Engine::Texture2D> DrawArrow(float angle) {
    auto texture =
        std::make_shared<Engine::Texture2D>(kArrowTexels, kArrowTexels, Engine::TextureFormat::RGBA8);
    const float c = std::cos(angle), s = std::sin(angle);
    for (int y = 0; y < kArrowTexels; ++y) {
        for (int x = 0; x < kArrowTexels; ++x) {
            // Into the arrow's frame: u across, v along its up.
            const float px = (static_cast<float>(x) + 0.5f) / kArrowTexels * 2 - 1;
            // Texel centres are sampled, so 0 to 63 maps to about -0.98 to 0.98, symmetric about
            // the middle.
            const float py = (static_cast<float>(y) + 0.5f) / kArrowTexels * 2 - 1;
            // This turns the texel back by angle. At a quarter turn c is 0 and s is 1, so the
            // point (-1, 0) on the left gets u 0 and v 1: the tip points left, which is
            // counter-clockwise from up.
            const float u = px * c + py * s;
            const float v = -px * s + py * c;
            // A triangle whose half-width shrinks from 0.68 at v 0.05 to nothing at the tip, v
            // 0.9.
            const bool head = v > 0.05f && v < 0.9f && std::abs(u) < (0.9f - v) * 0.8f;
            // The shaft runs up to 0.1, past the head's base at 0.05, so no gap can open between
            // the two when the arrow is drawn at a slant.
            const bool shaft = v > -0.8f && v <= 0.1f && std::abs(u) < 0.18f;
            // Clear texels are white too and differ only in alpha, so blending neighbouring texels
            // cannot bring a dark rim into the edge.
            texture->SetPixel(x, y, head || shaft ? Engine::Colors::White : Engine::Color(1, 1, 1, 0));
        }
    }
    texture->Apply();
    return texture;
}

// The pictures are drawn once, on the first call, and every ArrowSprite shares them. Entry i
// points i * 22.5 degrees counter-clockwise from up.
const std::array<std::shared_ptr<Engine::Texture2D>, kArrowDirections>& Arrows() {
    static const auto arrows = [] {
        std::array<std::shared_ptr<Engine::Texture2D>, kArrowDirections> out;
        for (int i = 0; i < kArrowDirections; ++i)
            out[static_cast<size_t>(i)] =
                DrawArrow(2 * Engine::Math::Pi * static_cast<float>(i) / kArrowDirections);
        return out;
    }();
    return arrows;
}

}  // namespace

// Starts with the upward picture, so the image has an arrow before the first LateFrame chooses
// one.
void ArrowSprite::Created() {
    if (auto* image = GetComponent<Engine::Image>()) image->SetTexture(Arrows()[0]);
}

void ArrowSprite::LateFrame() {
    auto* image = GetComponent<Engine::Image>();
    if (!image) return;
    const Engine::Vector3 up = GetTransform().Up();
    // Counter-clockwise from the screen's up.
    const float angle = std::atan2(-up.x, up.y);
    // atan2 gives -pi to pi, so the index runs from -8 to 8. An up vector pointing right gives
    // -pi/2 and so index -4.
    const int index = static_cast<int>(std::lround(angle / (2 * Engine::Math::Pi) * kArrowDirections));
    // The C++ remainder keeps the sign, hence the added count: -4 becomes 12, the picture at 270
    // degrees, which points right. Both -8 and 8 end at 8, straight down.
    image->SetTexture(
        Arrows()[static_cast<size_t>((index % kArrowDirections + kArrowDirections) % kArrowDirections)]);
}

// AddFrameRateDisplay sets the label through this name, so the two strings must stay the same.
void FrameRateToggle::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_display", _display);
}

void FrameRateToggle::Frame() {
    auto* display = _display.Get();
    if (!display) return;
    // The label reads the screen's size once: a resized window gets a label made for it.
    const Engine::Vector2Int size = Engine::Screen::Size();
    if (_madeFor != size) {
        // A zero size means none was recorded yet: the first frame only notes the size and keeps
        // the label the scene was built with.
        if (_madeFor != Engine::Vector2Int{0, 0}) {
            const bool shown = display->IsEnabled();
            // Switched off before it is destroyed, so the old label cannot show beside its
            // replacement even if the destroy takes effect later.
            display->SetEnabled(false);
            GetScene().Destroy(display->Object());
            // The new label takes over the old one's visibility. The local pointer moves along
            // with the field, because the F3 handling below may use it in this same frame.
            display = &App::SceneParts::MakeFrameRateLabel(GetScene(), shown);
            _display.Reset(display);
        }
        _madeFor = size;
    }
    if (!Engine::Input::GetKeyDown(Engine::KeyCode::F3)) return;
    display->SetEnabled(!display->IsEnabled());
    // Saved so that the next scene build starts with the same choice; the showFps option still
    // shows the label there whatever is saved.
    Settings::SetShowFrameRate(display->IsEnabled());
}

namespace App::SceneParts {

using Engine::Object;
using Engine::Fields::Apply;

// The Animator goes on the body and the VelocityAnimator on the character, which is handed both
// the body and its animator. Its other fields keep their defaults until the caller applies its
// own.
VelocityAnimator& AddMotionLook(Engine::SceneObject& character, Engine::Transform& body) {
    auto& animator = body.Object().AddComponent<Engine::Animator>();
    auto& motion = character.AddComponent<VelocityAnimator>();
    Apply(motion,
          {{"_meshContainer", static_cast<Object*>(&body)}, {"_animator", static_cast<Object*>(&animator)}});
    return motion;
}

HiderTrail& AddTrail(Engine::SceneObject& hider, GrassDetector& detector, Engine::Color color) {
    auto& trail = hider.AddComponent<Engine::TrailRenderer>();
    trail.SetWidth(0.35f);
    trail.SetStartColor(color);
    auto& bursts = hider.AddComponent<HiderTrail>();
    Apply(bursts, {{"_detector", static_cast<Object*>(&detector)}});
    return bursts;
}

HiderMarker& AddHiderMarker(Engine::Scene& scene, Hider& hider, Engine::Renderer* body) {
    auto& ring = scene.CreateObject("Marker", &hider.GetTransform());
    // Flat on the ground, just above it, a little wider than the body.
    ring.GetTransform().SetLocalPosition({0, 0.03f, 0});
    ring.GetTransform().SetLocalRotation(Engine::Math::Euler(90, 0, 0));
    // Scale acts before the rotation, so x and y are the ring's extent on the ground and z is its
    // height.
    ring.GetTransform().SetLocalScale({1.1f, 1.1f, 1});
    ring.AddComponent<Engine::MeshFilter>().SetMesh(Engine::Primitives::Disc());
    auto& renderer = ring.AddComponent<Engine::MeshRenderer>();
    // Each marker gets its own material, so a change to one hider's ring leaves the others alone.
    renderer.SetMaterial(std::make_shared<Engine::Material>("Unlit/Transparent"));
    auto& marker = hider.Object().AddComponent<HiderMarker>();
    Apply(marker, {{"_body", static_cast<Object*>(body)}, {"_ring", static_cast<Object*>(&renderer)}});
    return marker;
}

namespace {
// An arrow on the canvas, hidden until its indicator shows it. The pointer sits on the screen's
// edge; its image hangs inward from it, along the pointer's down, so the whole arrow stays on
// the screen.
Engine::RectTransform& AddArrow(Engine::Scene& scene, Engine::SceneObject& canvas, Engine::Color color,
                                float size) {
    auto& arrow = scene.CreateObject("Arrow", &canvas.GetTransform());
    auto& rect = arrow.AddComponent<Engine::RectTransform>();
    // The pointer has no size of its own: its position and turn only carry the image below it.
    rect.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& sprite = scene.CreateObject("Arrow Image", &arrow.GetTransform());
    // At size 110 the image's centre hangs 70.4 units below the pointer. The drawn tip reaches
    // 0.45 of the size above that centre, 49.5 units, so it ends about 21 units inside the edge.
    sprite.AddComponent<Engine::RectTransform>().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                     {0, -size * 0.64f}, {size, size});
    auto& image = sprite.AddComponent<Engine::Image>();
    image.SetColor(color);
    // The arrow must not catch touches meant for what lies beneath it.
    image.SetRaycastTarget(false);
    sprite.AddComponent<ArrowSprite>();
    arrow.SetActive(false);
    return rect;
}
}  // namespace

OffscreenTargetIndicator& AddOffscreenArrow(Engine::Scene& scene, Engine::Camera& mainCamera, Hider* player,
                                            const std::vector<Hider*>& bots) {
    auto& canvasObject = scene.CreateObject("Arrow Canvas");
    // Under the HUD: at the screen's edge the arrow may pass behind the clock, the counter or
    // Photo (their backings let it show through), never over them.
    canvasObject.AddComponent<Engine::Canvas>().SetSortingOrder(-1);
    Engine::RectTransform& rect = AddArrow(scene, canvasObject, {1, 0.85f, 0.2f, 1}, 110);

    auto& o = scene.CreateObject("Offscreen Target Indicator");
    auto& indicator = o.AddComponent<OffscreenTargetIndicator>();
    Apply(indicator,
          {{"_mainCamera", static_cast<Object*>(&mainCamera)}, {"_pointer", static_cast<Object*>(&rect)}});
    // The picker shares the indicator's object: the scene reaches it through the returned
    // indicator to set its manager.
    auto& picker = o.AddComponent<OffscreenTargetPicker>();
    // Null bots stay in this list, unlike in the loop below, which skips them.
    std::vector<Object*> hiders(bots.begin(), bots.end());
    Apply(picker, {{"_indicator", static_cast<Object*>(&indicator)},
                   {"_player", static_cast<Object*>(player)},
                   {"_hiders", Engine::ObjectList{hiders}}});

    // The hider role's arrows to caged bots, each in its bot's colour.
    for (Hider* bot : bots) {
        if (!bot) continue;
        // The colour is read once, here, so the bots must already have their body colours when
        // this runs.
        Engine::RectTransform& cageRect = AddArrow(scene, canvasObject, bot->BodyColor(), 90);
        cageRect.Object().SetName("Cage Arrow");
        auto& cageObject = scene.CreateObject("Caged Hider Indicator");
        auto& cageIndicator = cageObject.AddComponent<OffscreenTargetIndicator>();
        Apply(cageIndicator, {{"_mainCamera", static_cast<Object*>(&mainCamera)},
                              {"_pointer", static_cast<Object*>(&cageRect)}});
        Apply(cageObject.AddComponent<CagedHiderPicker>(),
              {{"_indicator", static_cast<Object*>(&cageIndicator)}, {"_hider", static_cast<Object*>(bot)}});
    }
    return indicator;
}

// The reach exists before its two renderers because each of them points back to it; it then
// receives both, along with the hider given as its rule.
SeekerReach& AddSeekerReach(Engine::Scene& scene, Hider* rule) {
    auto& o = scene.CreateObject("Seeker Reach");
    auto& reach = o.AddComponent<SeekerReach>();
    auto part = [&](const char* name, const char* shader) -> Object* {
        auto& renderer = scene.CreateObject(name, &o.GetTransform()).AddComponent<ReachRenderer>();
        renderer.SetMaterial(std::make_shared<Engine::Material>(shader));
        Apply(renderer, {{"_reach", static_cast<Object*>(&reach)}});
        renderer.SetEnabled(false);
        return &renderer;
    };
    // Braced initialisers run left to right, so the fill is created before the outline.
    Apply(reach, {{"_fillRenderer", part("Fill", "Unlit/Transparent")},
                  {"_outlineRenderer", part("Outline", "Unlit/Overlay")},
                  {"_rule", static_cast<Object*>(rule)}});
    return reach;
}

ConcealmentCue& AddConcealmentCue(Engine::Scene& scene, Engine::SceneObject& canvas, Hider* player,
                                  GameManager* manager) {
    // Bottom left, level with the Photo button: clear of the top row, the hint and the photo note.
    auto& box = scene.CreateObject("Concealment", &canvas.GetTransform());
    // The box spans x 30 to 370, in line with the level box's left edge. CameraFraming's setup
    // looks it up on the HUD by its name and needs this RectTransform, so the cue has to be added
    // before the framing.
    box.AddComponent<Engine::RectTransform>().Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 105}, {340, 110});
    box.AddComponent<Engine::Image>();
    auto& iconObject = scene.CreateObject("Eye", &box.GetTransform());
    iconObject.AddComponent<Engine::RectTransform>().Set({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {60, 0},
                                                         {84, 84});
    auto& icon = iconObject.AddComponent<Engine::Image>();
    icon.SetRaycastTarget(false);
    icon.SetTexture(ConcealmentCue::ShutEye());
    auto& labelObject = scene.CreateObject("State", &box.GetTransform());
    // The label covers x 100 to 330 of the 340-wide box, starting about where the eye, 18 to 102,
    // ends.
    labelObject.AddComponent<Engine::RectTransform>().Set({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {215, 0},
                                                          {230, 100});
    auto& label = labelObject.AddComponent<Engine::Text>();
    label.SetFontSize(48);
    label.SetColor(Engine::Colors::White);
    label.SetText(ConcealmentCue::kHiddenText);
    box.SetActive(false);
    // The cue lives outside the box, so hiding the box does not deactivate the cue with it.
    auto& cue = scene.CreateObject("Concealment Cue").AddComponent<ConcealmentCue>();
    Apply(cue, {{"_hider", static_cast<Object*>(player)},
                {"_manager", static_cast<Object*>(manager)},
                {"_box", static_cast<Object*>(&box)},
                {"_label", static_cast<Object*>(&label)},
                {"_icon", static_cast<Object*>(&icon)}});
    return cue;
}

FreedToast& AddFreedToast(Engine::Scene& scene, Engine::SceneObject& canvas, const std::vector<Hider*>& bots,
                          GameManager* manager) {
    // Just under the top row, where the countdown was: clear of the character the camera frames.
    auto& box = scene.CreateObject("Freed Toast", &canvas.GetTransform());
    // The top row's boxes reach down to -240 and the toast begins at -270, which leaves 30 units
    // between them.
    box.AddComponent<Engine::RectTransform>().Set({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -330}, {760, 120});
    box.AddComponent<Engine::Image>().SetColor({0.1f, 0.35f, 0.15f, 0.75f});
    auto& labelObject = scene.CreateObject("Text", &box.GetTransform());
    labelObject.AddComponent<Engine::RectTransform>().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                                          {740, 110});
    auto& label = labelObject.AddComponent<Engine::Text>();
    label.SetFontSize(60);
    label.SetColor(Engine::Colors::White);
    label.SetAlignment(Engine::TextAnchor::MiddleCenter);
    box.SetActive(false);
    // Kept on an object of its own, as with the cue, so it stays active while its box is hidden.
    auto& toast = scene.CreateObject("Freed Toast Player").AddComponent<FreedToast>();
    std::vector<Object*> hiders(bots.begin(), bots.end());
    Apply(toast, {{"_box", static_cast<Object*>(&box)},
                  {"_label", static_cast<Object*>(&label)},
                  {"_manager", static_cast<Object*>(manager)},
                  {"_hiders", Engine::ObjectList{hiders}}});
    return toast;
}

Orlemby::DebugUtilities::FpsDisplay& MakeFrameRateLabel(Engine::Scene& scene, bool shown) {
    // Made inactive and woken once its sizes are set: the label takes them at Created.
    auto& o = scene.CreateObject("Frame Rate");
    o.SetActive(false);
    auto& fps = o.AddComponent<Orlemby::DebugUtilities::FpsDisplay>();
    // Sized in the HUD's canvas units for this screen, so it keeps the HUD's margin from the
    // corner and, at the captions' size, fits above the level box at any window size.
    constexpr float kHudMargin = 30, kFontUnits = 36;
    const float pixelsPerUnit = Engine::Canvas::ScaleFactorFor(Engine::Screen::SafeArea());
    // Keeps the divisions below valid when the screen reports no height.
    const float height = static_cast<float>(std::max(1, Engine::Screen::Height()));
    // Sizes are passed as shares of the screen's height: at half a pixel per unit on a 1000-pixel
    // screen, the 36-unit font becomes 18 / 1000 = 0.018.
    Apply(fps, {{"_textColor", Engine::Vector4(1, 1, 1, 1)},
                {"_backgroundColor", Engine::Vector4(0, 0, 0, 0.55f)},
                {"_fontSize", kFontUnits * pixelsPerUnit / height},
                {"_margin", kHudMargin * pixelsPerUnit / height}});
    fps.SetEnabled(shown);
    o.SetActive(true);
    return fps;
}

Orlemby::DebugUtilities::FpsDisplay& AddFrameRateDisplay(Engine::Scene& scene, bool shown) {
    auto& fps = MakeFrameRateLabel(scene, shown);
    // The toggle needs its own object because a resize destroys the label's. For the same reason
    // the returned label is only good until the first resize; the toggle's field follows the
    // current one.
    auto& toggle = scene.CreateObject("Frame Rate Toggle").AddComponent<FrameRateToggle>();
    Apply(toggle, {{"_display", static_cast<Object*>(&fps)}});
    return fps;
}

}  // namespace App::SceneParts
