#pragma once

namespace Engine {
class Scene;
}

namespace App {

// The player's seeker as the game authors it (drag input, controller, turning body, camera) on
// an open field. Headless with no other input source, a scripted finger drags right for 1 s,
// reverses briskly (a third of the screen's width in 0.15 s) and draws a square, then prints
// how long the reversal took to turn the velocity past 90°, how far the facing lagged the
// steady motion and how far the square's held headings strayed from the drawn sides:
// "steer: reverse <s> s, cone lag <deg>°, square error <deg>°".
void BuildSteerDemo(Engine::Scene& scene);

}  // namespace App
