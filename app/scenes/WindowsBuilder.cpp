#include "app/scenes/WindowsBuilder.h"

#include "engine/core/Fields.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/Hider.h"
#include "game/MatchTimer.h"
#include "game/Seeker.h"
#include "toolkit/controls/SimpleCharacterControllerInput.h"
#include "toolkit/controls/TouchManager.h"
#include "toolkit/miscellaneous/Follow.h"
#include "toolkit/ui/WindowUI.h"

namespace App::SceneParts {

using Engine::Object;
using Engine::SceneObject;
using Engine::Fields::Apply;

void BuildWindows(Engine::Scene& scene, Cast& cast) {
    GameManager* manager = cast.manager;
    SceneObject* o = nullptr;

    auto& menu = AddWindow(scene, "Role Menu", 10, false, &o);
    AddPanel(scene, *o, {900, 700}, {0, 0, 0, 0.45f});
    AddText(scene, *o, "Title", "Tallgrass", {0.5f, 0.5f}, {0, 230}, {900, 160}, 110);
    auto& asSeeker = AddButton(scene, *o, "Play As Seeker", "Seek", {0.5f, 0.5f}, {0, 20}, {640, 150},
                               {0.85f, 0.35f, 0.25f, 1});
    auto& asHider = AddButton(scene, *o, "Play As Hider", "Hide", {0.5f, 0.5f}, {0, -180}, {640, 150},
                              {0.25f, 0.6f, 0.35f, 1});
    asSeeker.OnClick().Add([manager, &menu] {
        menu.Close();
        manager->PlayAsSeeker();
    });
    asHider.OnClick().Add([manager, &menu] {
        menu.Close();
        manager->PlayAsHider();
    });

    auto& seekerWindow = AddWindow(scene, "Seeker Window", 5, true, &o);
    AddText(scene, *o, "Hint", "Catch every hider out of the grass!", {0.5f, 0}, {0, 140}, {1000, 100}, 48);
    auto& hiderWindow = AddWindow(scene, "Hider Window", 5, true, &o);
    AddText(scene, *o, "Hint", "Stay hidden! Touch caught hiders to free them.", {0.5f, 0}, {0, 140},
            {1040, 100}, 44);

    Engine::Text* victory = nullptr;
    Engine::Text* defeat = nullptr;
    Orlemby::UI::WindowUI* ends[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        const bool win = i == 0;
        auto& window = AddWindow(scene, win ? "Won Window" : "Lost Window", 20, true, &o);
        Apply(window, {{"_openSecondsDelay", 0.3f}});
        AddPanel(scene, *o, {900, 800},
                 win ? Engine::Color{0.1f, 0.35f, 0.15f, 0.85f} : Engine::Color{0.35f, 0.1f, 0.1f, 0.85f});
        AddText(scene, *o, "Title", win ? "You won!" : "You lost", {0.5f, 0.5f}, {0, 250}, {900, 160}, 110);
        Engine::Text& msg = AddText(scene, *o, "Message", "", {0.5f, 0.5f}, {0, 60}, {860, 140}, 60);
        (win ? victory : defeat) = &msg;
        auto& next = AddButton(scene, *o, "Next Match", "Next match", {0.5f, 0.5f}, {0, -200}, {640, 150},
                               {0.2f, 0.2f, 0.25f, 1});
        next.OnClick().Add([manager] { manager->ReloadScene(); });
        ends[i] = &window;
    }

    std::vector<Object*> hiders = cast.bots;
    hiders.push_back(cast.replacement);
    auto asObject = [](auto* p) { return static_cast<Object*>(dynamic_cast<Object*>(p)); };
    Apply(*manager, {{"_hiders", Engine::ObjectList{hiders}},
                     {"_playerHider", asObject(cast.player)},
                     {"_playerReplacementHider", asObject(cast.replacement)},
                     {"_playerSeeker", asObject(cast.seeker)},
                     {"_playerRelacementSeeker", asObject(cast.aiSeeker)},
                     {"_seekerInput", asObject(cast.seekerInput)},
                     {"_hiderInput", asObject(cast.hiderInput)},
                     {"_input", asObject(cast.touch)},
                     {"_camera", asObject(cast.camera->GetComponent<Orlemby::Miscellaneous::Follow>())},
                     {"_timer", asObject(cast.timer)},
                     {"_gameWonWindow", asObject(ends[0])},
                     {"_gameLostWindow", asObject(ends[1])},
                     {"_seekerWindow", asObject(&seekerWindow)},
                     {"_hiderWindow", asObject(&hiderWindow)},
                     {"_victoryMessage", asObject(victory)},
                     {"_defeatMessage", asObject(defeat)},
                     {"_currentLevel", asObject(cast.level)},
                     {"_hidersLeft", asObject(cast.hidersLeft)}});
}

}  // namespace App::SceneParts
