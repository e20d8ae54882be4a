#pragma once
// The game's one scene (build index 0): the UI, the camera, every authored map as a subtree, the
// seekers, the hiders and the match director.

#include <vector>

#include "game/maps/MapData.h"

namespace Engine {
class Scene;
}

namespace App {

// Loads every map file first, so a bad file stops the load before anything is built.
void BuildGameScene(Engine::Scene& scene);
void BuildGameScene(Engine::Scene& scene, const std::vector<Maps::MapData>& maps);

// Layer of the objects only the mask cameras see.
inline constexpr int kMaskLayer = 8;

}  // namespace App
