#pragma once

namespace Engine {
class Scene;
}

namespace App {

// A capsule character on a field with a wall and a 60° ramp too steep to stand on, steered by
// dragging a finger (or the mouse) like a virtual joystick, seen by a perspective camera from
// behind and above. The character is the object "Character"; its target marker shows while a
// drag lasts. Headless with no other input source, a scripted finger walks it up, into the wall
// and onto the ramp, lets go, prints where each phase left it and quits.
void BuildDragDemo(Engine::Scene& scene);

}  // namespace App
