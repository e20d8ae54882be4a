#pragma once
// The scene's register of UI: canvases and graphics in the order they were switched on.
// Scene::System<UiSystem>(). Draws the canvases of the live scenes after the cameras.

#include <vector>

#include "engine/core/Scene.h"

namespace Engine {

class Canvas;
class Graphic;
class GraphicsDevice;

class UiSystem final : public SceneSystem {
public:
    explicit UiSystem(Scene& scene) : _scene(scene) {}
    // Hands what has moved to the objects kept across loads over to their system.
    void Unloading() override;

    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    void Add(Graphic& graphic);
    void Remove(Graphic& graphic);
    const std::vector<Canvas*>& Canvases() const { return _canvases; }
    const std::vector<Graphic*>& Graphics() const { return _graphics; }

    // The live scenes' systems (active scene first); entries whose object moved to the other
    // scene are handed over to that scene's system.
    static std::vector<UiSystem*> Live();
    static void Register(Canvas& canvas);
    static void Unregister(Canvas& canvas);
    static void Register(Graphic& graphic);
    static void Unregister(Graphic& graphic);
    // Shown graphics of the live scenes in drawing order: by canvas sorting order, then in
    // hierarchy order within a canvas.
    static std::vector<Graphic*> DrawOrder();
    // The same graphics in no set order, for questions where order does not matter (what covers
    // a rectangle): no hierarchy walk, no sorting.
    static std::vector<Graphic*> Shown();
    // Draws every enabled canvas onto the screen.
    static void DrawCanvases(GraphicsDevice& device);

private:
    Scene& _scene;
    std::vector<Canvas*> _canvases;
    std::vector<Graphic*> _graphics;
    // Shown(): this system's shown graphics as of a runtime structure epoch.
    std::vector<Graphic*> _shown;
    uint64_t _shownEpoch = 0;
    bool _shownValid = false;
};

}  // namespace Engine
