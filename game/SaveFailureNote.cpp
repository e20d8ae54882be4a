#include "game/SaveFailureNote.h"

#include <algorithm>

#include "engine/core/Context.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Gui.h"
#include "game/PhotoNote.h"

namespace {
// Canvas units from the screen's top: under the HUD's top row, and under the photo note.
constexpr float kBelowTopRow = 260;
constexpr float kBelowPhotoNote = 450;

// Class-wide (kept in the context), so a reload does not tell the player again. Negative: not
// shown yet.
struct NoteShown {
    float since = -1;
};
float& ShownSince() {
    return Engine::Context::Current().Get<NoteShown>().since;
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
    // Just under the HUD's top row (which ends 240 canvas units from the top), on a backing so it
    // reads on any ground, and small enough for a long folder name to fit the screen's width.
    // While the photo note shows there (a photo fails in the same folder), just under that.
    const float unit = Engine::Canvas::ScaleFactorFor(Engine::Screen::SafeArea());
    const PhotoNote* photo = GetScene().FindComponent<PhotoNote>();
    const float top = photo && photo->Shown() ? kBelowPhotoNote : kBelowTopRow;
    const float room = width * 0.92f;
    int fontSize = static_cast<int>(std::max(18.0f, std::min(width, height) / 28));
    while (fontSize > 8 && Engine::Font::Default().Measure(note, static_cast<float>(fontSize)).x +
                                   Engine::Gui::BackingMargin(fontSize) * 2 >
                               room)
        --fontSize;
    const Engine::Rect rect{width * 0.04f, top * unit, room, fontSize * 1.6f};
    Engine::GuiStyle style;
    style.fontSize = fontSize;
    style.alignment = Engine::TextAnchor::MiddleCenter;
    style.textColor = Engine::Color{1.0f, 0.85f, 0.3f, 1.0f};
    style.background = Engine::Color{0, 0, 0, 0.6f};
    Engine::Gui::Label(rect, note, style);
    _shown = true;
}
