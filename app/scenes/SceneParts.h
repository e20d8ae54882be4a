#pragma once
// What the game scene's builders share: the objects each part wires to the others, filled in as
// the scene is built, and the small helpers for meshes and UI elements.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/math/Types.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {
class Button;
class Camera;
class Material;
class Mesh;
class MeshRenderer;
class RectTransform;
class Text;
class Transform;
}  // namespace Engine
namespace Orlemby::Controls {
class SimpleCharacterControllerInput;
class TouchManager;
}  // namespace Orlemby::Controls
namespace Orlemby::UI {
class WindowUI;
}
class GameManager;
class GrassManager;
class Hider;
class MatchTimer;
class ScreenshotHandler;
class Seeker;

namespace App::SceneParts {

// Everything the actors and the UI need to be wired to.
struct Cast {
    Engine::Camera* camera = nullptr;
    Orlemby::Controls::TouchManager* touch = nullptr;
    Engine::Transform* inputPlane = nullptr;
    GrassManager* grass = nullptr;  // of the map this load shows
    MatchTimer* timer = nullptr;
    Engine::Text* countdown = nullptr;
    Engine::SceneObject* countdownContainer = nullptr;
    Engine::Text* level = nullptr;
    Engine::Text* hidersLeft = nullptr;
    std::vector<Engine::Object*> bots;
    Hider* player = nullptr;
    Hider* replacement = nullptr;
    Seeker* seeker = nullptr;
    Seeker* aiSeeker = nullptr;
    Orlemby::Controls::SimpleCharacterControllerInput* seekerInput = nullptr;
    Orlemby::Controls::SimpleCharacterControllerInput* hiderInput = nullptr;
    GameManager* manager = nullptr;
    ScreenshotHandler* screenshots = nullptr;
    Engine::SceneObject* hud = nullptr;
};

inline Engine::Vector3 OnField(Engine::Vector2 p, float y = 0) {
    return {p.x, y, p.y};
}

// The game's view: a perspective camera above and behind the point it looks at.
Engine::Camera& AddGameCamera(Engine::Scene& scene, Engine::Vector3 lookAt);
// The game camera keeps target in view as it moves over the ground.
void FollowWithCamera(Engine::Camera& camera, Engine::Transform& target);

std::shared_ptr<Engine::Material> MakeMaterial(const char* shader, Engine::Color color);
Engine::MeshRenderer& AddMesh(Engine::SceneObject& o, std::shared_ptr<Engine::Mesh> mesh,
                              std::shared_ptr<Engine::Material> material);

// UI elements, positioned in canvas units from an anchor of the parent.
Engine::RectTransform& Rect(Engine::SceneObject& o, Engine::Vector2 anchor, Engine::Vector2 position,
                            Engine::Vector2 size, Engine::Vector2 pivot = {0.5f, 0.5f});
Engine::Text& AddText(Engine::Scene& scene, Engine::SceneObject& parent, const std::string& name,
                      const std::string& text, Engine::Vector2 anchor, Engine::Vector2 position,
                      Engine::Vector2 size, int fontSize,
                      Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter,
                      Engine::Color color = Engine::Colors::White);
Engine::Button& AddButton(Engine::Scene& scene, Engine::SceneObject& parent, const std::string& name,
                          const std::string& text, Engine::Vector2 anchor, Engine::Vector2 position,
                          Engine::Vector2 size, Engine::Color color);
Engine::SceneObject& AddCanvas(Engine::Scene& scene, const std::string& name, int order);
Orlemby::UI::WindowUI& AddWindow(Engine::Scene& scene, const std::string& name, int order, bool closeOnStart,
                                 Engine::SceneObject** object);
Engine::SceneObject& AddPanel(Engine::Scene& scene, Engine::SceneObject& parent, Engine::Vector2 size,
                              Engine::Color color);

}  // namespace App::SceneParts
