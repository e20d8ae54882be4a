#include "game/grass/GrassField.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "game/grass/GrassGenerator.h"
#include "game/grass/GrassManager.h"
#include "game/grass/GrassShaders.h"

namespace GrassField {

namespace {
constexpr float CameraHeight = 50;

std::shared_ptr<Engine::Material> MaskMaterial(bool grass) {
    static const auto grassMaterial = [] {
        auto m = std::make_shared<Engine::Material>("Unlit/Color");
        m->SetMainColor({1, 0, 0, 1});
        return m;
    }();
    static const auto holeMaterial = [] {
        auto m = std::make_shared<Engine::Material>("Unlit/Color");
        m->SetMainColor({0, 0, 0, 1});
        return m;
    }();
    return grass ? grassMaterial : holeMaterial;
}
}  // namespace

Engine::SceneObject& MakeMaskShape(Engine::Scene& scene, const Patch& patch, float height,
                                   Engine::Transform* parent) {
    using namespace Engine;
    SceneObject& shape = scene.CreateObject(patch.grass ? "Grass Patch" : "Hole Patch", parent);
    shape.SetLayer(MaskLayer);
    // Quad and disc lie in local x-y; turned to lie on the ground, their local y runs along z.
    shape.GetTransform().SetPosition({patch.center.x, height, patch.center.y});
    shape.GetTransform().SetRotation(Math::Euler(90, 0, 0));
    shape.GetTransform().SetLocalScale({patch.size.x, patch.size.y, 1});
    shape.AddComponent<MeshFilter>().SetMesh(patch.disc ? Primitives::Disc() : Primitives::Quad());
    shape.AddComponent<MeshRenderer>().SetMaterial(MaskMaterial(patch.grass));
    return shape;
}

Rig Build(Engine::Scene& scene, const Settings& s, Engine::Transform* parent) {
    using namespace Engine;
    Rig rig;
    const Vector2 field{static_cast<float>(s.fieldSize.x), static_cast<float>(s.fieldSize.y)};
    rig.mask = std::make_shared<RenderTexture>(std::max(1, s.fieldSize.x * s.texelsPerUnit),
                                               std::max(1, s.fieldSize.y * s.texelsPerUnit),
                                               TextureFormat::RGBA8, 24);
    rig.mask->SetFilter(FilterMode::Point);
    rig.mask->SetAssetName("Hole Mask");

    SceneObject& root = scene.CreateObject("Grass Field", parent);

    // Cleaners: the ground of the field, then the patches just above it, so the patches win
    // the depth test of a camera looking down whatever order they are drawn in.
    SceneObject& cleaners = scene.CreateObject("Cleaners", &root.GetTransform());
    rig.cleaners.push_back(&MakeMaskShape(scene, {field * 0.5f, field + Vector2(2), false, s.grassEverywhere},
                                          0.0f, &cleaners.GetTransform()));
    for (size_t i = 0; i < s.patches.size(); ++i)
        rig.cleaners.push_back(&MakeMaskShape(scene, s.patches[i], 0.1f + 0.01f * static_cast<float>(i),
                                              &cleaners.GetTransform()));

    GrassShaders::Register();
    rig.terrainMaterial = std::make_shared<Material>("Grass/Terrain");
    rig.terrainMaterial->SetName("Terrain");
    rig.terrainMaterial->SetColor("_Color", s.grassColor);
    rig.terrainMaterial->SetColor("_HoleColor", s.holeColor);
    rig.terrainMaterial->SetTexture(GrassShaders::MaskTex(), rig.mask);

    SceneObject& terrain = scene.CreateObject("Terrain", &root.GetTransform());
    terrain.GetTransform().SetPosition({field.x * 0.5f, 0, field.y * 0.5f});
    terrain.GetTransform().SetLocalScale({field.x / 10, 1, field.y / 10});  // the plane is 10 x 10
    terrain.AddComponent<MeshFilter>().SetMesh(Primitives::Plane());
    terrain.AddComponent<MeshRenderer>().SetMaterial(rig.terrainMaterial);
    rig.terrain = &terrain;

    std::vector<std::shared_ptr<Asset>> fieldMaterials{rig.terrainMaterial};
    if (s.blades) {
        rig.bladesMaterial = std::make_shared<Material>("Grass/Blades");
        rig.bladesMaterial->SetName("Blades");
        rig.bladesMaterial->SetColor("_Color", s.grassColor);
        rig.bladesMaterial->SetColor("_TipColor", s.tipColor);
        rig.bladesMaterial->SetTexture(GrassShaders::MaskTex(), rig.mask);
        // The blades' local grid starts at the field's near corner, the world origin.
        SceneObject& blades = scene.CreateObject("Grass Blades", &root.GetTransform());
        blades.AddComponent<MeshFilter>();
        blades.AddComponent<MeshRenderer>().SetMaterial(rig.bladesMaterial);
        auto& generator = blades.AddComponent<GrassGenerator>();
        Fields::Apply(generator, {{"width", s.fieldSize.x},
                                  {"length", s.fieldSize.y},
                                  {"bladesPerUnitSide", s.bladesPerUnitSide}});
        fieldMaterials.push_back(rig.bladesMaterial);
        rig.blades = &blades;
    }

    SceneObject& managerObject = scene.CreateObject("Grass Manager", &root.GetTransform());
    GrassManager& manager = managerObject.AddComponent<GrassManager>();

    // Under the manager, so it sits over the field's centre once the manager moves there.
    SceneObject& cameraObject = scene.CreateObject("Mask Camera", &managerObject.GetTransform());
    cameraObject.GetTransform().SetLocalPosition({0, CameraHeight, 0});
    cameraObject.GetTransform().SetRotation(Math::Euler(90, 0, 0));  // down, with +z up the image
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.SetOrthographic(true);
    camera.SetNearClipPlane(1);
    camera.SetFarClipPlane(CameraHeight * 2);
    // The mask keeps its colour from frame to frame; depth starts afresh so that what is drawn
    // this frame is not hidden behind what was drawn before.
    camera.SetClearFlags(CameraClearFlags::Depth);
    camera.SetCullingMask(1 << MaskLayer);
    camera.SetDepth(-10);  // before the main camera, which samples the mask
    camera.SetTargetTexture(rig.mask);
    rig.maskCamera = &camera;

    std::vector<Object*> cleanerObjects(rig.cleaners.begin(), rig.cleaners.end());
    Fields::Apply(manager, {{"_holeMaskWorldsUnitSize", s.fieldSize},
                            {"_holeMask", std::static_pointer_cast<Asset>(rig.mask)},
                            {"_cleaners", ObjectList{cleanerObjects}},
                            {"_terrainMaterials", AssetList{fieldMaterials}},
                            {"_maskCameras", ObjectList{{&camera}}}});
    rig.manager = &manager;
    return rig;
}

}  // namespace GrassField
