#pragma once
// The HUD canvas: the level, the hiders left, the match clock with its timer, the seeker's
// countdown message and the Photo button with its screenshot handler.

#include "app/scenes/SceneParts.h"

namespace App::SceneParts {

// Built before the actors: the countdown and the clock labels are wired into the seekers and
// the timer. Fills in the cast's labels, timer and screenshot handler; the timer runs for the
// map's clock.
void BuildHud(Engine::Scene& scene, float clockSeconds, Cast& cast);

}  // namespace App::SceneParts
