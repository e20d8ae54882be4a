/*
 * Finds a scene button by its object name and clicks it, or calls the manager directly when no
 * such button is shown.
 */
#include "app/SceneButtons.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/GameManager.h"

namespace App {

const char* ButtonName(const std::string& button) {
    if (button == "seeker") return "Play As Seeker";
    if (button == "hider") return "Play As Hider";
    // Not just "reload": whatever other word comes in ends here too.
    return "Next Match";
}

Engine::Button* FindShownButton(Engine::Scene& scene, const std::string& button) {
    const std::string name = ButtonName(button);
    // A button of the right name may be hidden, so the search goes on until one has a shown
    // Graphic.
    for (Engine::Button* b : scene.FindComponents<Engine::Button>())
        if (b->Object().Name() == name)
            if (auto* g = b->GetComponent<Engine::Graphic>(); g && g->IsShown()) return b;
    return nullptr;
}

void PressButton(GameManager& manager, const std::string& button) {
    // The button's click also swaps the windows, so the role menu never stays over the match.
    if (Engine::Button* b = FindShownButton(manager.GetScene(), button)) {
        b->Click();
        return;
    }
    if (button == "seeker") manager.PlayAsSeeker();
    if (button == "hider") manager.PlayAsHider();
    if (button == "reload") manager.ReloadScene();
}

}  // namespace App
