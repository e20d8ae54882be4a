#pragma once
// A scene that shows what the render and UI layers draw: lit primitives, a transparent one,
// a trail, particle bursts, an animated body, UI text and a button, a GUI label, and a render
// texture drawn by an orthographic camera shown on a quad. `tallgrass --demo render`.

namespace Engine {

class Scene;

void BuildRenderDemo(Scene& scene);

// Where the demo puts things, for tests that look at its pixels.
namespace RenderDemo {
inline constexpr float CubeX = -3.0f;       // red cube at (CubeX, 0.5, 0)
inline constexpr float SphereX = -1.2f;     // blue sphere at (SphereX, 0.5, 0)
inline constexpr float ScreenQuadY = 2.6f;  // the render-texture quad at (0, ScreenQuadY, 2.5)
}  // namespace RenderDemo

}  // namespace Engine
