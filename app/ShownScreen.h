#pragma once
// Which of the game's screens the player sees: "role" (the role buttons), "countdown", "match",
// "pause", "won" or "lost"; empty for a scene that is not the game (a demo).

#include <string>

namespace Engine {
class Scene;
}

namespace App {

std::string ShownScreen(Engine::Scene& scene);

}  // namespace App
