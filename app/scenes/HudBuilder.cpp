#include "app/scenes/HudBuilder.h"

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

void BuildHud(Engine::Scene& scene, Cast& cast) {
    auto& hud = AddCanvas(scene, "HUD", 0);
    cast.level = &AddText(scene, hud, "Level", "Level 1", {0, 1}, {200, -80}, {360, 100}, 56,
                          Engine::TextAnchor::MiddleLeft);
    cast.hidersLeft = &AddText(scene, hud, "Hiders Left", "x0", {1, 1}, {-140, -80}, {240, 100}, 64,
                               Engine::TextAnchor::MiddleRight);

    auto& clock = scene.CreateObject("Clock", &hud.GetTransform());
    Rect(clock, {0.5f, 1}, {0, -90}, {240, 120});
    clock.AddComponent<Engine::Image>().SetColor({0, 0, 0, 0.35f});
    auto& clockLabel = AddText(scene, clock, "Seconds", "30", {0.5f, 0.5f}, {0, 0}, {240, 120}, 80);
    auto& timer = scene.CreateObject("Match Timer").AddComponent<MatchTimer>();
    Apply(timer, {{"_text", static_cast<Object*>(&clockLabel)},
                  {"_timerTextContainer", static_cast<Object*>(&clock)}});
    cast.timer = &timer;

    auto& message = scene.CreateObject("Countdown", &hud.GetTransform());
    Rect(message, {0.5f, 0.62f}, {0, 0}, {800, 160});
    message.AddComponent<Engine::Image>().SetColor({0, 0, 0, 0.35f});
    cast.countdown = &AddText(scene, message, "Text", "", {0.5f, 0.5f}, {0, 0}, {800, 160}, 90);
    cast.countdownContainer = &message;
    message.SetActive(false);

    auto& shot =
        AddButton(scene, hud, "Screenshot", "Photo", {1, 0}, {-130, 90}, {220, 110}, {0, 0, 0, 0.4f});
    cast.screenshots = &scene.CreateObject("Screenshots").AddComponent<ScreenshotHandler>();
    Apply(*cast.screenshots, {{"_screenshotName", std::string("tallgrass")}});
    ScreenshotHandler* handler = cast.screenshots;
    shot.OnClick().Add([handler] { handler->ScreenCap(); });

    // Above the Photo button, clear of the hint and the clock.
    auto& note = scene.CreateObject("Photo Note", &hud.GetTransform());
    Rect(note, {0.5f, 0}, {0, 300}, {1000, 170});
    note.AddComponent<Engine::Image>().SetColor({0, 0, 0, 0.6f});
    auto& title = AddText(scene, note, "Title", PhotoNote::kSavedText, {0.5f, 1}, {0, -50}, {1000, 80}, 60);
    auto& file = AddText(scene, note, "File", "", {0.5f, 0}, {0, 45}, {1000, 70}, 36);
    Apply(scene.CreateObject("Photo Notes").AddComponent<PhotoNote>(),
          {{"_note", static_cast<Object*>(&note)},
           {"_title", static_cast<Object*>(&title)},
           {"_fileLabel", static_cast<Object*>(&file)}});
}

}  // namespace App::SceneParts
