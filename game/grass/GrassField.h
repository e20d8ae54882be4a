#pragma once
// Scene pieces for a grass field: the hole mask, a mask camera looking straight down on the
// field, the cleaners that lay down where grass stands at the start, and the terrain that
// draws the field from the mask. Map builders, test scenes and demos assemble fields with it.
//
// What GrassManager needs of this arrangement: the mask camera renders into the mask; the
// cleaners are on the mask layer only the mask camera sees; the camera keeps the mask's
// content from frame to frame; world (x, z) lands on mask texel (x / W * Wt, z / L * Ht).

#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/math/Types.h"

namespace Engine {
class Camera;
class Material;
class RenderTexture;
}  // namespace Engine
class GrassManager;

namespace GrassField {

// The layer the mask camera draws: cleaners and anything else that cuts or grows grass.
inline constexpr int MaskLayer = 8;

// A patch of the starting state, on the ground plane: grass (red 1) or a hole (red 0).
struct Patch {
    Engine::Vector2 center{0};  // world x, z
    Engine::Vector2 size{1};    // a rectangle's x and z extent, or a disc's diameter in both
    bool disc = false;
    bool grass = true;
};

struct Settings {
    Engine::Vector2Int fieldSize{20, 20};  // world units along x and z
    int texelsPerUnit = 8;                 // mask resolution; the mask has the field's aspect
    bool grassEverywhere = false;          // the patches are laid over grass (true) or bare ground
    std::vector<Patch> patches;
    Engine::Color grassColor{0.38f, 0.68f, 0.26f, 1};
    Engine::Color holeColor{0.42f, 0.34f, 0.22f, 1};
    bool blades = true;  // a blade mesh over the field, standing where the mask holds grass
    Engine::Color tipColor{0.72f, 0.86f, 0.42f, 1};
    int bladesPerUnitSide = 3;
};

struct Rig {
    GrassManager* manager = nullptr;
    Engine::Camera* maskCamera = nullptr;
    Engine::SceneObject* terrain = nullptr;
    Engine::SceneObject* blades = nullptr;  // when asked for
    std::shared_ptr<Engine::Material> bladesMaterial;
    std::shared_ptr<Engine::RenderTexture> mask;
    std::shared_ptr<Engine::Material> terrainMaterial;
    std::vector<Engine::SceneObject*> cleaners;
};

// Builds the field under parent (the scene root when null). Meant for a scene builder: the
// manager's Created runs when the scene comes to life.
Rig Build(Engine::Scene& scene, const Settings& settings, Engine::Transform* parent = nullptr);

// A flat shape on the mask layer in red (grass) or black (hole), for cleaners and cutters.
Engine::SceneObject& MakeMaskShape(Engine::Scene& scene, const Patch& patch, float height,
                                   Engine::Transform* parent);

}  // namespace GrassField
