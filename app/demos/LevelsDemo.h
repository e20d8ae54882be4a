#pragma once

namespace Engine {
class Scene;
}

namespace App {

// A small world of box sections built into a row: right arrow (or N) builds the next level
// index, left arrow (or P) the previous one, X turns the row to the next axis. Headless, it
// builds a few levels along different axes, prints them and quits.
void BuildLevelsDemo(Engine::Scene& scene);

}  // namespace App
