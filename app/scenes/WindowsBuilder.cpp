/*
 * Builds the game scene's windows in code and connects their buttons to the manager, the pause
 * menu and the screenshot handler. The builders leave pointers to the windows and texts that
 * change during play in one local struct, and the last step hands these to the manager together
 * with the actors from the cast. The role menu and the pause window are not in that struct, as
 * they are wired where they are built. Canvas orders rise from the hints (5) through the role menu
 * (10) and the end windows (20) to the pause window (30), so a later one in that row lies on top.
 */
#include "app/scenes/WindowsBuilder.h"

#include "engine/core/Fields.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/Hider.h"
#include "game/HintFade.h"
#include "game/MatchTimer.h"
#include "game/PauseMenu.h"
#include "game/ScreenshotHandler.h"
#include "game/Seeker.h"
#include "toolkit/controls/SimpleCharacterControllerInput.h"
#include "toolkit/controls/TouchManager.h"
#include "toolkit/miscellaneous/Follow.h"
#include "toolkit/ui/WindowUI.h"

namespace App::SceneParts {

using Engine::Object;
using Engine::SceneObject;
using Engine::Fields::Apply;

namespace {

// Filled while the windows are built and read once by WireManager. It can be a local of
// BuildWindows because only the pointers in it are passed on.
struct Windows {
    Orlemby::UI::WindowUI* seeker = nullptr;
    Orlemby::UI::WindowUI* hider = nullptr;
    Orlemby::UI::WindowUI* won = nullptr;
    Orlemby::UI::WindowUI* lost = nullptr;
    Engine::Text* victory = nullptr;
    Engine::Text* defeat = nullptr;
    Engine::Text* levelReached = nullptr;
};

// A dim layer over the whole screen: it also keeps touches from reaching the field below.
void AddShade(Engine::Scene& scene, SceneObject& window, Engine::Color color) {
    auto& shade = scene.CreateObject("Shade", &window.GetTransform());
    // Anchors at opposite corners with a zero size make the rect exactly as large as its parent,
    // whatever the screen's size.
    shade.AddComponent<Engine::RectTransform>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    shade.AddComponent<Engine::Image>().SetColor(color);
}

// The one window built with closeOnStart false, so it alone is not told to close when the scene
// starts. Its buttons are 150 high with centres 200 apart, which leaves a gap of 50.
void BuildRoleMenu(Engine::Scene& scene, GameManager* manager) {
    SceneObject* o = nullptr;
    auto& menu = AddWindow(scene, "Role Menu", 10, false, &o);
    AddPanel(scene, *o, {900, 700}, {0, 0, 0, 0.45f});
    AddText(scene, *o, "Title", "Tallgrass", {0.5f, 0.5f}, {0, 230}, {900, 160}, 110);
    auto& asSeeker = AddButton(scene, *o, "Play As Seeker", "Seek", {0.5f, 0.5f}, {0, 20}, {640, 150},
                               {0.85f, 0.35f, 0.25f, 1});
    auto& asHider = AddButton(scene, *o, "Play As Hider", "Hide", {0.5f, 0.5f}, {0, -180}, {640, 150},
                              {0.25f, 0.6f, 0.35f, 1});
    // The handlers run long after this function returns. That works because menu refers to the
    // component itself and not to a local, and manager is copied.
    asSeeker.OnClick().Add([manager, &menu] {
        menu.Close();
        manager->PlayAsSeeker();
    });
    asHider.OnClick().Add([manager, &menu] {
        menu.Close();
        manager->PlayAsHider();
    });
}

// The role's hint along the bottom, on a backing, fading out once read.
Orlemby::UI::WindowUI& BuildHintWindow(Engine::Scene& scene, const std::string& name,
                                       const std::string& hint) {
    SceneObject* o = nullptr;
    auto& window = AddWindow(scene, name, 5, true, &o);
    auto& backing = scene.CreateObject("Hint Backing", &o->GetTransform());
    Rect(backing, {0.5f, 0}, {0, 260}, {1040, 110});
    // Dark enough that a character passing behind it reads as behind, not over it.
    backing.AddComponent<Engine::Image>().SetColor({0, 0, 0, 0.65f});
    backing.AddComponent<HintFade>();
    auto& text = AddText(scene, *o, "Hint", hint, {0.5f, 0}, {0, 260}, {1040, 110}, 42);
    // The text is a child of the window, not of the backing, so it needs a fade of its own to go
    // along with it.
    text.Object().AddComponent<HintFade>();
    return window;
}

// Both end windows come from one loop so that their layout stays the same; the first pass builds
// the won window, the second the lost one. They differ in name, colour, title and the extra level
// line.
void BuildEndWindows(Engine::Scene& scene, GameManager* manager, ScreenshotHandler* screenshots,
                     Windows& windows) {
    for (int i = 0; i < 2; ++i) {
        const bool win = i == 0;
        SceneObject* o = nullptr;
        auto& window = AddWindow(scene, win ? "Won Window" : "Lost Window", 20, true, &o);
        Apply(window, {{"_openSecondsDelay", 0.3f}});
        AddShade(scene, *o, {0, 0, 0, 0.25f});
        AddPanel(scene, *o, {900, 800},
                 win ? Engine::Color{0.1f, 0.35f, 0.15f, 0.92f} : Engine::Color{0.35f, 0.1f, 0.1f, 0.92f});
        AddText(scene, *o, "Title", win ? "You won!" : "You lost", {0.5f, 0.5f}, {0, 270}, {900, 160}, 110);
        // Starts empty: the manager receives this text as _victoryMessage or _defeatMessage.
        Engine::Text& msg = AddText(scene, *o, "Message", "", {0.5f, 0.5f}, {0, 110}, {860, 120}, 60);
        (win ? windows.victory : windows.defeat) = &msg;
        // Only the won window has this line, so levelReached is set in the first pass and left
        // alone in the second. It fits between the message, which ends at y 50, and the next
        // button, whose top is at -145.
        if (win)
            windows.levelReached =
                &AddText(scene, *o, "Level Reached", "", {0.5f, 0.5f}, {0, -10}, {860, 100}, 52,
                         Engine::TextAnchor::MiddleCenter, {1, 0.9f, 0.45f, 1});
        auto& next = AddButton(scene, *o, "Next Match", "Next match", {0.5f, 0.5f}, {0, -220}, {640, 150},
                               {0.2f, 0.2f, 0.25f, 1});
        next.OnClick().Add([manager] { manager->ReloadScene(); });
        // The window's shade would dim the HUD's Photo button and keep touches from it, while F12
        // still works: the window carries its own, in the same place, over the shade.
        auto& photo =
            AddButton(scene, *o, "End Photo", "Photo", {1, 0}, {-150, 105}, {260, 150}, {0, 0, 0, 0.4f});
        // The handler may be null, in which case the button is still there but does nothing. The
        // pointer is copied, so it has to be set in the cast before the windows are built.
        photo.OnClick().Add([screenshots] {
            if (screenshots) screenshots->ScreenCap();
        });
        (win ? windows.won : windows.lost) = &window;
    }
}

// The PauseMenu sits on the window's own object and gets its fields at the end, since the sound
// label exists only once the buttons are made.
void BuildPauseWindow(Engine::Scene& scene, GameManager* manager) {
    SceneObject* o = nullptr;
    auto& window = AddWindow(scene, "Pause Window", 30, true, &o);
    AddShade(scene, *o, {0, 0, 0, 0.5f});
    AddPanel(scene, *o, {900, 1080}, {0.1f, 0.12f, 0.1f, 0.92f});
    AddText(scene, *o, "Title", "Paused", {0.5f, 0.5f}, {0, 440}, {900, 140}, 100);
    auto& menu = o->AddComponent<PauseMenu>();
    // One row per button. Rows are 160 apart and buttons 150 high, so 10 units stay free between
    // them. The last button ends at -445 and the panel at -540, so a sixth row at -530 would need
    // a taller panel.
    const struct {
        const char* name;
        const char* label;
        float y;
        void (PauseMenu::*action)();
    } buttons[] = {{"Resume", "Resume", 270, &PauseMenu::Resume},
                   {"Restart Match", "Restart match", 110, &PauseMenu::RestartMatch},
                   {"Sound", PauseMenu::kSoundOnLabel, -50, &PauseMenu::ToggleSound},
                   {"Fullscreen", "Fullscreen", -210, &PauseMenu::ToggleFullscreen},
                   {"Quit", "Quit", -370, &PauseMenu::Quit}};
    Engine::Text* soundLabel = nullptr;
    for (const auto& b : buttons) {
        auto& button =
            AddButton(scene, *o, b.name, b.label, {0.5f, 0.5f}, {0, b.y}, {640, 150}, {0.2f, 0.2f, 0.25f, 1});
        button.OnClick().Add(&menu, b.action);
        // The sound row is recognised by its action, not by its name or place, so rows can be
        // reordered freely. Child 0 is the label that AddButton creates.
        if (b.action == &PauseMenu::ToggleSound)
            soundLabel = button.GetTransform().GetChild(0).Object().GetComponent<Engine::Text>();
    }
    auto asObject = [](auto* p) { return static_cast<Object*>(p); };
    Apply(menu, {{"_window", asObject(&window)},
                 {"_manager", asObject(manager)},
                 {"_soundLabel", asObject(soundLabel)}});
}

// Needs the manager and the camera to be set, as both are dereferenced here. Other cast pointers
// may be null and are then passed on as null.
void WireManager(Cast& cast, const Windows& windows) {
    // A copy, so the cast's own list stays as it was. The replacement goes in last, after the
    // bots: five bots give six entries. The player's hider is not added here but passed in its own
    // field.
    std::vector<Object*> hiders = cast.bots;
    hiders.push_back(cast.replacement);
    auto asObject = [](auto* p) { return static_cast<Object*>(dynamic_cast<Object*>(p)); };
    // The names must match the fields the manager exposes. For the camera it is the Follow
    // component that is passed, not the camera itself.
    Apply(*cast.manager, {{"_hiders", Engine::ObjectList{hiders}},
                          {"_playerHider", asObject(cast.player)},
                          {"_playerReplacementHider", asObject(cast.replacement)},
                          {"_playerSeeker", asObject(cast.seeker)},
                          {"_playerRelacementSeeker", asObject(cast.aiSeeker)},
                          {"_seekerInput", asObject(cast.seekerInput)},
                          {"_hiderInput", asObject(cast.hiderInput)},
                          {"_input", asObject(cast.touch)},
                          {"_camera", asObject(cast.camera->GetComponent<Orlemby::Miscellaneous::Follow>())},
                          {"_timer", asObject(cast.timer)},
                          {"_gameWonWindow", asObject(windows.won)},
                          {"_gameLostWindow", asObject(windows.lost)},
                          {"_seekerWindow", asObject(windows.seeker)},
                          {"_hiderWindow", asObject(windows.hider)},
                          {"_victoryMessage", asObject(windows.victory)},
                          {"_defeatMessage", asObject(windows.defeat)},
                          {"_levelReached", asObject(windows.levelReached)},
                          {"_currentLevel", asObject(cast.level)},
                          {"_hidersLeft", asObject(cast.hidersLeft)}});
}

}  // namespace

// The manager pointer is copied into the button handlers as the windows are built, so it must be
// in the cast by now.
void BuildWindows(Engine::Scene& scene, Cast& cast) {
    GameManager* manager = cast.manager;
    Windows windows;
    BuildRoleMenu(scene, manager);
    windows.seeker =
        &BuildHintWindow(scene, "Seeker Window", "Catch hiders out of the grass: up close, or in your cone");
    windows.hider = &BuildHintWindow(scene, "Hider Window", "Stay hidden! Touch caught hiders to free them.");
    BuildEndWindows(scene, manager, cast.screenshots, windows);
    BuildPauseWindow(scene, manager);
    // Has to come last, because it reads the pointers the calls above have stored in windows.
    WireManager(cast, windows);
}

}  // namespace App::SceneParts
