#include "game/NameLabel.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/GamertagManager.h"

void NameLabel::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_name", _name);
    v.Field("_gamertags", _gamertags);
    v.Field("_detector", _detector);
    v.Field("_showInGrass", _showInGrass);
    v.Field("_height", _height);
    v.Field("_fontSize", _fontSize);
    v.Field("_color", _color);
}

namespace {
constexpr Engine::TextAnchor kAlignment = Engine::TextAnchor::LowerCenter;

// Whether a shown graphic covers what is under it: not faded out, not an empty text.
bool Covers(const Engine::Graphic& graphic, const Engine::Text* text) {
    return graphic.GetColor().a > 0.02f && !(text && text->GetText().empty());
}

// The screen rectangles of the shown UI that covers, bottom-left origin. Whether one covers
// another does not matter here, so the drawing order is not needed.
std::vector<Engine::Rect> ShownUiRects() {
    std::vector<Engine::Rect> rects;
    for (const Engine::Graphic* graphic : Engine::UiSystem::Shown()) {
        if (!Covers(*graphic, dynamic_cast<const Engine::Text*>(graphic))) continue;
        if (const Engine::RectTransform* rect = graphic->Rect()) rects.push_back(rect->ScreenRect());
    }
    return rects;
}

// A shown graphic as the last gathering left it: its screen rectangle is kept for as long as
// RectTransform::ScreenRect keeps it (its transform's version, the structure, the layout edits
// and the safe area as they were).
struct UiEntry {
    const Engine::Graphic* graphic;
    const Engine::Text* text;  // the graphic as a text, or nullptr
    bool known;
    uint64_t version;
    Engine::Rect rect;
};

// The labels of a context, and which GUI pass last gathered the UI and laid the labels out.
struct LabelPasses {
    std::vector<NameLabel*> live;
    uint64_t gathered = 0, laidOut = 0;
    std::vector<Engine::Rect> uiRects;
    // The shown graphics of the last gathering, and what they hold for.
    std::vector<UiEntry> ui;
    bool kept = false;
    const Engine::Runtime* runtime = nullptr;
    uint64_t epoch = 0, layoutEdits = 0;
    Engine::Rect safeArea;
};

// ShownUiRects, asking again only for the rectangles that may have moved since the last pass.
void GatherUi(LabelPasses& p) {
    const Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    if (!runtime) {
        p.kept = false;
        p.uiRects = ShownUiRects();
        return;
    }
    const auto same = [&] {
        return runtime == p.runtime && runtime->StructureEpoch() == p.epoch &&
               Engine::RectTransform::LayoutEdits() == p.layoutEdits &&
               Engine::Screen::SafeArea() == p.safeArea;
    };
    if (!p.kept || !same()) {
        // Which graphics are shown follows the structure alone.
        p.ui.clear();
        for (const Engine::Graphic* graphic : Engine::UiSystem::Shown())
            p.ui.push_back({graphic, dynamic_cast<const Engine::Text*>(graphic), false, 0, {}});
        p.runtime = runtime;
        p.epoch = runtime->StructureEpoch();
        p.layoutEdits = Engine::RectTransform::LayoutEdits();
        p.safeArea = Engine::Screen::SafeArea();
        p.kept = true;
    }
    p.uiRects.clear();
    for (UiEntry& e : p.ui) {
        if (!Covers(*e.graphic, e.text)) continue;
        const Engine::RectTransform* rect = e.graphic->Rect();
        if (!rect) continue;
        if (!e.known || rect->GetTransform().Version() != e.version) {
            e.rect = rect->ScreenRect();
            // Keyed as ScreenRect keys it: by what its layout left.
            e.version = rect->GetTransform().Version();
            e.known = true;
        }
        p.uiRects.push_back(e.rect);
    }
    // A layout that changed more than transforms is gathered afresh next time.
    p.kept = same();
}
}  // namespace

bool NameLabel::CoveredByUi(const Engine::Rect& pixels) {
    // Within a GUI pass nothing moves the UI: every label of the pass tests against one gathering.
    LabelPasses& passes = Engine::Context::Current().Get<LabelPasses>();
    std::vector<Engine::Rect> fresh;
    const std::vector<Engine::Rect>* rects = &fresh;
    if (Engine::Gui::InPass()) {
        if (passes.gathered != Engine::Gui::PassCount()) {
            GatherUi(passes);
            passes.gathered = Engine::Gui::PassCount();
        }
        rects = &passes.uiRects;
    } else {
        fresh = ShownUiRects();
    }
    for (const Engine::Rect& r : *rects)
        if (pixels.x < r.XMax() && r.x < pixels.XMax() && pixels.y < r.YMax() && r.y < pixels.YMax())
            return true;
    return false;
}

void NameLabel::Created() {
    if (_name.empty() && _gamertags) _name = _gamertags->GetRandomGamertag();
}

std::vector<NameLabel*>& NameLabel::Live() {
    return Engine::Context::Current().Get<LabelPasses>().live;
}

void NameLabel::Enabled() {
    Live().push_back(this);
}

void NameLabel::Disabled() {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void NameLabel::Destroyed() {
    Disabled();
}

Engine::Vector2 NameLabel::Extent() const {
    if (!_measuredKnown || _measuredSize != _fontSize || _measuredName != _name) {
        _measured = Engine::Font::Default().Measure(_name, static_cast<float>(_fontSize));
        _measuredName = _name;
        _measuredSize = _fontSize;
        _measuredKnown = true;
    }
    return _measured;
}

bool NameLabel::Place(const Engine::Camera::ScreenMapping& view, Engine::Vector3 eye, float screenHeight,
                      Wanted& out) const {
    if (_name.empty() || (!_showInGrass && _detector && _detector->InGrass())) return false;
    const Engine::Vector3 head = GetTransform().Position() + Engine::Vector3{0, _height, 0};
    const Engine::Vector3 screen = view.WorldToScreenPoint(head);
    if (screen.z <= 0) return false;  // behind the camera
    // GUI rectangles start at the top left; screen points at the bottom left.
    const float width = static_cast<float>(_fontSize) * 12;
    const float height = static_cast<float>(_fontSize) * 1.5f;
    const float top = screenHeight - screen.y - height;
    out.rect = Engine::Rect{screen.x - width / 2, top, width, height};
    const Engine::Rect text = Engine::Gui::TextRect(out.rect, Extent(), kAlignment);
    out.text = {text.x, screenHeight - text.y - text.height, text.width, text.height};
    out.depth = Engine::Math::Distance(eye, head);
    return true;
}

void NameLabel::LayOut() {
    const std::vector<NameLabel*>& live = Live();
    std::vector<Wanted> wanted;
    wanted.reserve(live.size());
    // One main camera for the whole pass: nothing in it moves the camera or resizes the screen.
    const Engine::Camera* camera = Engine::Camera::Main();
    Engine::Camera::ScreenMapping view{};
    Engine::Vector3 eye{0};
    float screenHeight = 0;
    if (camera) {
        view = camera->ScreenMappingNow();
        eye = camera->GetTransform().Position();
        screenHeight = static_cast<float>(Engine::Screen::Height());
    }
    for (NameLabel* label : live) {
        label->_placed = false;
        Wanted w{label, {}, {}, 0};
        if (camera && label->IsActiveAndEnabled() && label->Place(view, eye, screenHeight, w))
            wanted.push_back(w);
    }
    std::stable_sort(wanted.begin(), wanted.end(),
                     [](const Wanted& a, const Wanted& b) { return a.depth < b.depth; });
    constexpr float kGap = 2;   // pixels kept between two names
    constexpr int kStacks = 2;  // how many rows above its own place a name may climb
    const auto touches = [](const Engine::Rect& a, const Engine::Rect& b) {
        return a.x < b.XMax() + kGap && b.x < a.XMax() + kGap && a.y < b.YMax() + kGap &&
               b.y < a.YMax() + kGap;
    };
    std::vector<Engine::Rect> taken;
    taken.reserve(wanted.size());
    for (const Wanted& w : wanted) {
        for (int row = 0; row <= kStacks; ++row) {
            const float lift = static_cast<float>(row) * (w.text.height + kGap);
            Engine::Rect text = w.text;
            text.y += lift;
            if (std::any_of(taken.begin(), taken.end(),
                            [&](const Engine::Rect& r) { return touches(text, r); }))
                continue;
            // Canvases are drawn before the GUI pass, so a name would cover the HUD and any open
            // window: a name whose text would touch a shown UI element is left out.
            if (CoveredByUi(text)) break;
            NameLabel& label = *w.label;
            Placement& p = label._placement;
            p.label.rect = w.rect;
            p.label.rect.y -= lift;
            p.label.text = label._name;
            p.label.style = Engine::GuiStyle{};
            p.label.style.fontSize = label._fontSize;
            p.label.style.alignment = kAlignment;
            p.label.style.textColor = label._color;
            p.text = text;
            p.depth = w.depth;
            label._placed = true;
            taken.push_back(text);
            break;
        }
    }
}

void NameLabel::DrawGui() {
    _shown = false;
    // Within a pass the first label to draw lays out all of them.
    uint64_t& laidOutPass = Engine::Context::Current().Get<LabelPasses>().laidOut;
    if (!Engine::Gui::InPass() || laidOutPass != Engine::Gui::PassCount()) {
        LayOut();
        laidOutPass = Engine::Gui::InPass() ? Engine::Gui::PassCount() : 0;
    }
    if (!_placed) return;
    Engine::Gui::Label(_placement.label.rect, _placement.label.text, _placement.label.style);
    _shownText = _placement.text;
    _shown = true;
}
