#pragma once
// The characters of the game scene: the bot hiders and the player's stand-in, the player's
// hider with its drag input, the player's seeker and the AI seeker, all on the spawn points of
// the map this load shows.

#include "app/scenes/SceneParts.h"
#include "game/maps/MapData.h"

namespace Orlemby::Controls {
class SimpleCharacterControllerInput;
}
class VelocityAnimator;

namespace App::SceneParts {

// How the characters the finger steers are authored: the drag input's reach and gain, the
// controller's rates and the body's turning rate. Values the scene sets, not the components'
// defaults; the steer demo holds them to a reversal, a cone lag and a square.
namespace Steering {
inline constexpr float kMaxTargetExtension = 1.0f;  // world units; also what means full speed
inline constexpr float kSensitivity = 1.25f;
inline constexpr float kSecondsToBaseSpeed = 0.15f;
inline constexpr float kSecondsToStop = 0.1f;
inline constexpr float kTurnRate = 18;  // the body's share of the remaining turn per second
inline constexpr float kSeekerSpeed = 6;
inline constexpr float kHiderSpeed = 5;
}  // namespace Steering

// A character the finger steers: rigid body, capsule, controller and its drag input, wired to
// the cast's touch manager and input plane.
Orlemby::Controls::SimpleCharacterControllerInput& AddDragControl(Engine::Scene& scene,
                                                                  Engine::SceneObject& o, float speed,
                                                                  Cast& cast);

// The animator flags and the body's turn toward the motion, at the authored turning rate.
VelocityAnimator& AddTurning(Engine::SceneObject& character, Engine::Transform& body);

// Needs the cast's camera, touch manager, input plane, grass manager, timer and countdown labels.
void BuildActors(Engine::Scene& scene, const Maps::MapData& map, Cast& cast);

}  // namespace App::SceneParts
