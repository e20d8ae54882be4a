#pragma once
// The windows of the game scene: the role menu, the two role hint windows and the won and lost
// windows; then the match director is wired to everything the cast holds.

#include "app/scenes/SceneParts.h"

namespace App::SceneParts {

// Built last: needs every actor, the HUD's labels and timer, and the cast's manager.
void BuildWindows(Engine::Scene& scene, Cast& cast);

}  // namespace App::SceneParts
