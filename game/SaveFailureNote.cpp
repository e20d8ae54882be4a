#include "game/SaveFailureNote.h"

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/Screen.h"
#include "engine/ui/Gui.h"

namespace {
// Class-wide, so a reload does not tell the player again. Negative: not shown yet.
float& ShownSince() {
    static float since = -1;
    return since;
}
}  // namespace

void SaveFailureNote::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_seconds", _seconds);
}

void SaveFailureNote::DrawGui() {
    _shown = false;
    const std::string& note = Engine::Application::SaveFailureNote();
    if (note.empty()) return;
    const float now = Engine::Time::RealtimeSinceStartup();
    if (ShownSince() < 0) ShownSince() = now;
    if (now - ShownSince() > _seconds) return;
    const float width = static_cast<float>(Engine::Screen::Width());
    const float height = static_cast<float>(Engine::Screen::Height());
    const int fontSize = static_cast<int>(std::max(18.0f, std::min(width, height) / 28));
    // Below the HUD's top row; a dark copy behind the text keeps it readable on any ground.
    const Engine::Rect rect{width * 0.04f, height * 0.17f, width * 0.92f, fontSize * 1.6f};
    Engine::GuiStyle style;
    style.fontSize = fontSize;
    style.alignment = Engine::TextAnchor::MiddleCenter;
    style.textColor = Engine::Colors::Black;
    Engine::Gui::Label(Engine::Rect{rect.x + 2, rect.y + 2, rect.width, rect.height}, note, style);
    style.textColor = Engine::Color{1.0f, 0.85f, 0.3f, 1.0f};
    Engine::Gui::Label(rect, note, style);
    _shown = true;
}
