#pragma once
// One authored map as a subtree of the game scene: ground, surroundings, edges, obstacles, the
// grass field with its mask and cleaners, and the navigation surface. Built inactive: MapManager
// shows the one of this load.

#include "app/scenes/SceneParts.h"
#include "game/maps/MapData.h"

namespace App::SceneParts {

// When shown, the map's grass manager goes into the cast for the hiders' detectors.
Engine::SceneObject& BuildMap(Engine::Scene& scene, const Maps::MapData& map, bool shown, Cast& cast);

}  // namespace App::SceneParts
