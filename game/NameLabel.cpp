#include "game/NameLabel.h"

#include <cstdint>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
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
// The screen rectangles of the shown UI (not faded out, not an empty text), bottom-left origin.
// Whether one covers another does not matter here, so the drawing order is not needed.
std::vector<Engine::Rect> ShownUiRects() {
    std::vector<Engine::Rect> rects;
    for (const Engine::Graphic* graphic : Engine::UiSystem::Shown()) {
        if (graphic->GetColor().a <= 0.02f) continue;  // faded out
        if (const auto* text = dynamic_cast<const Engine::Text*>(graphic); text && text->GetText().empty())
            continue;
        if (const Engine::RectTransform* rect = graphic->Rect()) rects.push_back(rect->ScreenRect());
    }
    return rects;
}
}  // namespace

bool NameLabel::CoveredByUi(const Engine::Rect& pixels) {
    // Within a GUI pass nothing moves the UI: every label of the pass tests against one gathering.
    static uint64_t gatheredPass = 0;
    static std::vector<Engine::Rect> gathered;
    std::vector<Engine::Rect> fresh;
    const std::vector<Engine::Rect>* rects = &fresh;
    if (Engine::Gui::InPass()) {
        if (gatheredPass != Engine::Gui::PassCount()) {
            gathered = ShownUiRects();
            gatheredPass = Engine::Gui::PassCount();
        }
        rects = &gathered;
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

void NameLabel::DrawGui() {
    _shown = false;
    if (_name.empty() || (!_showInGrass && _detector && _detector->InGrass())) return;
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return;
    const Engine::Vector3 head = GetTransform().Position() + Engine::Vector3{0, _height, 0};
    const Engine::Vector3 screen = camera->WorldToScreenPoint(head);
    if (screen.z <= 0) return;  // behind the camera
    // GUI rectangles start at the top left; screen points at the bottom left.
    const float width = static_cast<float>(_fontSize) * 12;
    const float height = static_cast<float>(_fontSize) * 1.5f;
    const float top = static_cast<float>(Engine::Screen::Height()) - screen.y - height;
    Engine::GuiStyle style;
    style.fontSize = _fontSize;
    style.alignment = Engine::TextAnchor::LowerCenter;
    style.textColor = _color;
    const Engine::GuiLabel label{Engine::Rect{screen.x - width / 2, top, width, height}, _name, style};
    // Canvases are drawn before the GUI pass, so a name would cover the HUD and any open window:
    // a name whose text would touch a shown UI element is left out for that frame.
    const Engine::Rect text = Engine::Gui::TextRect(label);
    const float screenHeight = static_cast<float>(Engine::Screen::Height());
    if (CoveredByUi({text.x, screenHeight - text.y - text.height, text.width, text.height})) return;
    Engine::Gui::Label(label.rect, label.text, label.style);
    _shown = true;
}
