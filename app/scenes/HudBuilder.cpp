#include "app/scenes/HudBuilder.h"

#include <fmt/format.h>

#include "engine/core/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/MatchTimer.h"
#include "game/PhotoNote.h"
#include "game/ScreenshotHandler.h"

namespace App::SceneParts {

using Engine::Object;
using Engine::Fields::Apply;

namespace {

// The HUD's top row sits below the frame-rate readout's strip (F3), each value on a backing
// so it reads on any ground, with a small caption naming it.
constexpr float kTopRow = -165;
constexpr Engine::Color kBacking{0, 0, 0, 0.4f};
constexpr Engine::Color kCaption{1, 1, 1, 0.8f};

// Returns the box so that callers can parent labels to it: their anchors then refer to the box,
// not the screen, and they move and hide with it. Offsets count upwards from the anchor, so the
// negative kTopRow goes down from the top edge.
Engine::SceneObject& AddBox(Engine::Scene& scene, Engine::SceneObject& hud, const std::string& name,
                            Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 size) {
    auto& box = scene.CreateObject(name, &hud.GetTransform());
    Rect(box, anchor, position, size);
    box.AddComponent<Engine::Image>().SetColor(kBacking);
    return box;
}

}  // namespace

void BuildHud(Engine::Scene& scene, float clockSeconds, Cast& cast) {
    auto& hud = AddCanvas(scene, "HUD", 0);
    cast.hud = &hud;
    auto& levelBox = AddBox(scene, hud, "Level Box", {0, 1}, {200, kTopRow}, {340, 110});
    cast.level = &AddText(scene, levelBox, "Level", "Level 1", {0.5f, 0.5f}, {0, 0}, {300, 110}, 56);

    auto& hidersBox = AddBox(scene, hud, "Hiders Box", {1, 1}, {-160, kTopRow}, {260, 150});
    AddText(scene, hidersBox, "Caption", "Hiders", {0.5f, 1}, {0, -28}, {240, 50}, 36,
            Engine::TextAnchor::MiddleCenter, kCaption);
    cast.hidersLeft = &AddText(scene, hidersBox, "Hiders Left", "x0", {0.5f, 0}, {0, 50}, {240, 90}, 64);

    auto& clock = AddBox(scene, hud, "Clock", {0.5f, 1}, {0, kTopRow}, {240, 150});
    AddText(scene, clock, "Caption", "Time", {0.5f, 1}, {0, -28}, {220, 50}, 36,
            Engine::TextAnchor::MiddleCenter, kCaption);
    auto& clockLabel = AddText(scene, clock, "Seconds", fmt::format("{}", static_cast<int>(clockSeconds)),
                               {0.5f, 0}, {0, 50}, {220, 90}, 72);
    auto& timer = scene.CreateObject("Match Timer").AddComponent<MatchTimer>();
    Apply(timer, {{"_text", static_cast<Object*>(&clockLabel)},
                  {"_timerTextContainer", static_cast<Object*>(&clock)},
                  {"_matchSeconds", clockSeconds}});
    cast.timer = &timer;

    auto& message = scene.CreateObject("Countdown", &hud.GetTransform());
    // Just under the top row: the camera frames the character in the middle of the band below,
    // so the message stays clear of its head and name.
    Rect(message, {0.5f, 1}, {0, -330}, {800, 160});
    message.AddComponent<Engine::Image>().SetColor({0, 0, 0, 0.35f});
    cast.countdown = &AddText(scene, message, "Text", "", {0.5f, 0.5f}, {0, 0}, {800, 160}, 90);
    cast.countdownContainer = &message;
    message.SetActive(false);

    auto& shot =
        AddButton(scene, hud, "Screenshot", "Photo", {1, 0}, {-150, 105}, {260, 150}, {0, 0, 0, 0.4f});
    cast.screenshots = &scene.CreateObject("Screenshots").AddComponent<ScreenshotHandler>();
    Apply(*cast.screenshots, {{"_screenshotName", std::string("tallgrass")}});
    ScreenshotHandler* handler = cast.screenshots;
    shot.OnClick().Add([handler] { handler->ScreenCap(); });

    // Just under the HUD's top row: clear of the hint and the Photo button below, and above
    // where the role, pause and end windows begin, so an open window never covers it.
    auto& note = scene.CreateObject("Photo Note", &hud.GetTransform());
    Rect(note, {0.5f, 1}, {0, -345}, {1000, 170});
    note.AddComponent<Engine::Image>().SetColor({0, 0, 0, 0.6f});
    auto& title = AddText(scene, note, "Title", PhotoNote::kSavedText, {0.5f, 1}, {0, -50}, {1000, 80}, 60);
    auto& file = AddText(scene, note, "File", "", {0.5f, 0}, {0, 45}, {1000, 70}, 36);
    Apply(scene.CreateObject("Photo Notes").AddComponent<PhotoNote>(),
          {{"_note", static_cast<Object*>(&note)},
           {"_title", static_cast<Object*>(&title)},
           {"_fileLabel", static_cast<Object*>(&file)}});
}

}  // namespace App::SceneParts
