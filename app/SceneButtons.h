#pragma once
// The game scene's buttons by what they do, for the runs that press them from the command line.

#include <string>

namespace Engine {
class Button;
class Scene;
}  // namespace Engine
class GameManager;

namespace App {

// The object name of the button for "seeker", "hider" or "reload".
const char* ButtonName(const std::string& button);
// That button, if it is on screen now.
Engine::Button* FindShownButton(Engine::Scene& scene, const std::string& button);
// Clicks the button as a finger would; when it is not on screen, calls its bound operation.
void PressButton(GameManager& manager, const std::string& button);

}  // namespace App
