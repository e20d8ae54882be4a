#pragma once
// Gizmo drawing for circles, cubes and squares over the primitive meshes of the resource store
// ("Meshes/Primitives/{0}"). Usable only inside a DrawGizmos hook, like the engine's gizmos.

#include <memory>
#include <string>

#include "engine/math/Types.h"

namespace Engine {
class Mesh;
}

namespace Orlemby::DebugUtilities {

class MoreGizmos {
public:
    // A circle in the rotation's local x-y plane: the circle mesh has unit diameter.
    static void DrawCircle(Engine::Vector3 position, Engine::Quaternion rotation, float radius, bool wire);
    static void DrawCube(Engine::Vector3 position, Engine::Quaternion rotation, Engine::Vector3 scale,
                         bool wire);
    static void DrawSquare(Engine::Vector3 position, Engine::Quaternion rotation, Engine::Vector3 scale,
                           bool wire);

private:
    static void LoadMeshes();
    static void DrawMesh(const std::shared_ptr<Engine::Mesh>& mesh, Engine::Vector3 position,
                         Engine::Quaternion rotation, Engine::Vector3 scale, bool wire);

    struct Meshes {
        std::shared_ptr<Engine::Mesh> _circle;
        std::shared_ptr<Engine::Mesh> _cube;
        std::shared_ptr<Engine::Mesh> _square;
        std::string _resourcesPath;
        bool _loaded = false;
    };
    // The context's, made on first use after its graphics device, so the meshes go first.
    static Meshes& State();
};

}  // namespace Orlemby::DebugUtilities
