/*
 * Tests the screens in a fixed order and returns the first that holds: a paused menu hides a
 * finished match, which hides the role buttons, which hide a countdown still running; "match" is
 * what remains.
 */
#include "app/ShownScreen.h"

#include "app/SceneButtons.h"
#include "engine/core/Scene.h"
#include "game/GameManager.h"
#include "game/PauseMenu.h"
#include "game/Seeker.h"

namespace App {

std::string ShownScreen(Engine::Scene& scene) {
    const auto managers = scene.FindComponents<GameManager>();
    if (managers.empty()) return {};
    for (PauseMenu* menu : scene.FindComponents<PauseMenu>())
        if (menu->IsPaused()) return "pause";
    if (managers.front()->IsGameOver()) return managers.front()->LastMatchWon() ? "won" : "lost";
    if (FindShownButton(scene, "seeker")) return "role";
    if (const Seeker* seeker = Seeker::Active(); seeker && seeker->SecondsLeft() > 0) return "countdown";
    return "match";
}

}  // namespace App
