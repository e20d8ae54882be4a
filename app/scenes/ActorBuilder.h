#pragma once
// The characters of the game scene: the bot hiders and the player's stand-in, the player's
// hider with its drag input, the player's seeker and the AI seeker, all on the spawn points of
// the map this load shows.

#include "app/scenes/SceneParts.h"
#include "game/maps/MapData.h"

namespace App::SceneParts {

// Needs the cast's camera, touch manager, input plane, grass manager, timer and countdown labels.
void BuildActors(Engine::Scene& scene, const Maps::MapData& map, Cast& cast);

}  // namespace App::SceneParts
