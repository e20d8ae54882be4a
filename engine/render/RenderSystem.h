#pragma once
// The scene's register of what draws: its enabled cameras and renderers, in the order they were
// switched on. Scene::System<RenderSystem>(); made anew with every scene load.

#include <vector>

#include "engine/core/Scene.h"

namespace Engine {

class Camera;
class Renderer;

class RenderSystem final : public SceneSystem {
public:
    explicit RenderSystem(Scene& scene) : _scene(scene) {}
    // Hands what has moved to the objects kept across loads over to their system.
    void Unloading() override;

    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);

    const std::vector<Camera*>& Cameras() const { return _cameras; }
    const std::vector<Renderer*>& Renderers() const { return _renderers; }
    Scene& GetScene() const { return _scene; }

    // The render systems of the runtime's live scenes: the active one first, then the objects
    // kept across loads. Only scenes that have one. Entries whose object has moved to the
    // other scene (kept across loads) are handed over to that scene's system.
    static std::vector<RenderSystem*> Live();
    // Enters a camera or renderer in its scene's system; the other takes it out of every live
    // scene's system, wherever its object has gone since.
    static void Register(Camera& camera);
    static void Unregister(Camera& camera);
    static void Register(Renderer& renderer);
    static void Unregister(Renderer& renderer);

private:
    Scene& _scene;
    std::vector<Camera*> _cameras;
    std::vector<Renderer*> _renderers;
};

}  // namespace Engine
