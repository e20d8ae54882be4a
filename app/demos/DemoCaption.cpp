/*
 * Lays a demo's caption out afresh on each call from the current screen size, so it keeps no state
 * and follows a resize.
 */
#include "app/demos/DemoCaption.h"

#include "engine/platform/Application.h"
#include "engine/render/Screen.h"
#include "engine/ui/Gui.h"

namespace App {

void DrawDemoCaption(const char* text) {
    if (Engine::Application::IsHeadless()) return;
    Engine::GuiStyle style;
    // A height of 540 gives size 18, which fits the 27-pixel-high label box below.
    style.fontSize = Engine::Screen::Height() / 30;
    style.alignment = Engine::TextAnchor::UpperCenter;
    style.textColor = Engine::Colors::White;
    const auto width = static_cast<float>(Engine::Screen::Width());
    const auto height = static_cast<float>(Engine::Screen::Height());
    Engine::Gui::Label({0, height * 0.02f, width, height * 0.05f}, text, style);
}

}  // namespace App
