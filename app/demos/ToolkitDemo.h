#pragma once

namespace Engine {
class Scene;
}

namespace App {

// A meadow for the toolkit's motion pieces, seen by a camera that shakes on Space. The lower
// half of the screen drags a crate across the ground, and a ball rolls after it; a touch on the
// upper half sends a walker there along the navigation mesh, around a hedge. Every thing that
// happens is printed as one "toolkit: ..." line. Headless, it plays a short script of its own
// (a drag, a tap, a shake) and quits once all of it has happened.
void BuildToolkitDemo(Engine::Scene& scene);

}  // namespace App
