// The game's UI at every supported window size, portrait and landscape: each window open in turn,
// nothing leaves the screen, no text runs out of its box, and every button is at least 48 dp
// (on a headless screen a pixel is a point, one dp).

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ConcealmentCue.h"
#include "tests/app/scenes/GameSceneFixture.h"
#include "toolkit/ui/WindowUI.h"

namespace {

class LayoutTest : public TestSupport::GameSceneTest {
protected:
    // Every problem with what is shown now, one line each.
    std::vector<std::string> Problems(const std::string& where) {
        std::vector<std::string> problems;
        const float width = static_cast<float>(Engine::Screen::Width());
        const float height = static_cast<float>(Engine::Screen::Height());
        constexpr float slack = 0.5f;
        for (const Engine::Graphic* g : Engine::UiSystem::DrawOrder()) {
            const Engine::Rect r = g->Rect()->ScreenRect();
            const std::string name = where + " " + g->Object().Name();
            if (r.x < -slack || r.y < -slack || r.XMax() > width + slack || r.YMax() > height + slack)
                problems.push_back(
                    fmt::format("{} leaves the screen: {} {} {} {}", name, r.x, r.y, r.width, r.height));
            if (g->GetComponent<Engine::Button>() && std::min(r.width, r.height) < 48 - slack)
                problems.push_back(fmt::format("{} is {} dp, under 48", name, std::min(r.width, r.height)));
            const auto* text = dynamic_cast<const Engine::Text*>(g);
            if (!text || text->GetText().empty()) continue;
            const float size = static_cast<float>(text->FontSize()) * g->GetCanvas()->ScaleFactor();
            const Engine::Vector2 extent = Engine::Font::Default().Measure(text->GetText(), size);
            if (extent.x > r.width + 1 || extent.y > r.height + 1)
                problems.push_back(fmt::format("{} \"{}\" runs out of its box: {}x{} in {}x{}", name,
                                               text->GetText(), extent.x, extent.y, r.width, r.height));
        }
        return problems;
    }
};

TEST_F(LayoutTest, EveryWindowFitsAtEverySupportedSize) {
    LoadGame();
    // The end windows' messages are written at the match's end: the longest ones the game has.
    Object("Won Window")
        .GetTransform()
        .Find("Message")
        ->Object()
        .GetComponent<Engine::Text>()
        ->SetText("All hiders found!");
    Object("Won Window")
        .GetTransform()
        .Find("Level Reached")
        ->Object()
        .GetComponent<Engine::Text>()
        ->SetText("Level 2147483647 reached");
    Object("Lost Window")
        .GetTransform()
        .Find("Message")
        ->Object()
        .GetComponent<Engine::Text>()
        ->SetText("6 players escaped you");
    const char* windows[] = {"Role Menu",  "Seeker Window", "Hider Window",
                             "Won Window", "Lost Window",   "Pause Window"};
    // The hider's cue, held on with its longer word.
    Scene().FindComponent<ConcealmentCue>()->SetEnabled(false);
    auto& cue = Object("HUD").GetTransform().Find("Concealment")->Object();
    cue.SetActive(true);
    cue.GetTransform().Find("State")->Object().GetComponent<Engine::Text>()->SetText(
        ConcealmentCue::kExposedText);
    auto* roleMenu = Object("Role Menu").GetComponent<Orlemby::UI::WindowUI>();
    roleMenu->Close(0);
    Step();
    // From the smallest window (360 x 540) up, both ways round, square and wide.
    const Engine::Vector2Int sizes[] = {{360, 540}, {360, 640}, {540, 960},   {1080, 1920}, {540, 360},
                                        {640, 360}, {960, 540}, {1920, 1080}, {800, 800},   {1280, 540}};
    for (const Engine::Vector2Int size : sizes) {
        Engine::Screen::SetSize(size.x, size.y);
        for (const char* name : windows) {
            auto* window = Object(name).GetComponent<Orlemby::UI::WindowUI>();
            window->Open(0);
            Step();
            ASSERT_TRUE(Showing(name));
            for (const std::string& p : Problems(fmt::format("{}x{} {}:", size.x, size.y, name)))
                ADD_FAILURE() << p;
            window->Close(0);
            Step();
        }
    }
}

}  // namespace
