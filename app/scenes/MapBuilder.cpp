#include "app/scenes/MapBuilder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/render/Primitives.h"
#include "game/grass/GrassField.h"
#include "game/grass/GrassManager.h"

namespace App::SceneParts {

using Engine::SceneObject;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Fields::Apply;

SceneObject& BuildMap(Engine::Scene& scene, const Maps::MapData& map, bool shown, Cast& cast) {
    auto& root = scene.CreateObject(map.name);
    const float w = static_cast<float>(map.field.x), l = static_cast<float>(map.field.y);

    auto& ground = scene.CreateObject("Ground", &root.GetTransform());
    ground.GetTransform().SetPosition({w * 0.5f, -0.5f, l * 0.5f});
    ground.GetTransform().SetLocalScale({w, 1, l});
    ground.AddComponent<Engine::BoxCollider>();

    // Edges keep the rigid-body characters on the field; the agents have the mesh's edge.
    const float edgeHeight = 3, thickness = 1;
    const struct {
        Vector3 center, size;
    } edges[] = {
        {{w * 0.5f, edgeHeight * 0.5f, -thickness * 0.5f}, {w + 2 * thickness, edgeHeight, thickness}},
        {{w * 0.5f, edgeHeight * 0.5f, l + thickness * 0.5f}, {w + 2 * thickness, edgeHeight, thickness}},
        {{-thickness * 0.5f, edgeHeight * 0.5f, l * 0.5f}, {thickness, edgeHeight, l}},
        {{w + thickness * 0.5f, edgeHeight * 0.5f, l * 0.5f}, {thickness, edgeHeight, l}}};
    for (const auto& e : edges) {
        auto& edge = scene.CreateObject("Edge", &root.GetTransform());
        edge.GetTransform().SetPosition(e.center);
        edge.GetTransform().SetLocalScale(e.size);
        edge.AddComponent<Engine::BoxCollider>();
        edge.AddComponent<Engine::NavMeshObstacle>();
    }

    // What the edges stop is shown: a wooden fence just outside the field, posts and two rails
    // on each side, lower than a character so it hides nothing near it.
    auto& fence = scene.CreateObject("Fence", &root.GetTransform());
    auto wood = MakeMaterial("Lit/Diffuse", {0.5f, 0.34f, 0.2f, 1});
    const auto piece = [&](const char* name, Vector3 center, Vector3 size) {
        auto& o = scene.CreateObject(name, &fence.GetTransform());
        o.GetTransform().SetPosition(center);
        o.GetTransform().SetLocalScale(size);
        AddMesh(o, Engine::Primitives::Box(), wood);
    };
    constexpr float kOut = 0.15f, kPost = 0.18f, kPostHeight = 0.9f, kSpacing = 2;
    for (const float z : {-kOut, l + kOut})
        for (const float y : {0.35f, 0.7f}) piece("Rail", {w * 0.5f, y, z}, {w + 2 * kOut, 0.1f, 0.08f});
    for (const float x : {-kOut, w + kOut})
        for (const float y : {0.35f, 0.7f}) piece("Rail", {x, y, l * 0.5f}, {0.08f, 0.1f, l + 2 * kOut});
    const auto posts = [&](float length) {
        return std::max(1, static_cast<int>(std::ceil(length / kSpacing)));
    };
    for (int i = 0, n = posts(w); i <= n; ++i) {
        const float x = -kOut + (w + 2 * kOut) * static_cast<float>(i) / static_cast<float>(n);
        for (const float z : {-kOut, l + kOut})
            piece("Post", {x, kPostHeight * 0.5f, z}, {kPost, kPostHeight, kPost});
    }
    for (int i = 1, n = posts(l); i < n; ++i) {
        const float z = -kOut + (l + 2 * kOut) * static_cast<float>(i) / static_cast<float>(n);
        for (const float x : {-kOut, w + kOut})
            piece("Post", {x, kPostHeight * 0.5f, z}, {kPost, kPostHeight, kPost});
    }

    auto wallMaterial = MakeMaterial("Lit/Diffuse", map.colors.wall);
    auto crateMaterial = MakeMaterial("Lit/Diffuse", map.colors.crate);
    for (size_t i = 0; i < map.obstacles.size(); ++i) {
        const Maps::Obstacle& ob = map.obstacles[i];
        auto& o = scene.CreateObject(
            fmt::format("{} {}", ob.kind == Maps::ObstacleKind::Wall ? "Wall" : "Crate", i),
            &root.GetTransform());
        o.GetTransform().SetPosition(OnField(ob.center, ob.size.y * 0.5f));
        o.GetTransform().SetRotation(Engine::Math::Euler(0, ob.rotation, 0));
        o.GetTransform().SetLocalScale(ob.size);
        o.AddComponent<Engine::BoxCollider>();
        o.AddComponent<Engine::NavMeshObstacle>();
        AddMesh(o, Engine::Primitives::Box(),
                ob.kind == Maps::ObstacleKind::Wall ? wallMaterial : crateMaterial);
    }

    // The grass field draws from its hole mask; the cleaners lay the map's patches into it.
    GrassField::Settings settings;
    settings.fieldSize = map.field;
    settings.grassColor = map.colors.grass;
    settings.holeColor = map.colors.ground;
    auto patch = [](const Maps::Patch& p, bool grass) {
        GrassField::Patch out;
        out.center = p.center;
        out.disc = p.radius > 0;
        out.size = out.disc ? Vector2{p.radius * 2, p.radius * 2} : p.size;
        out.grass = grass;
        return out;
    };
    for (const auto& g : map.grass) settings.patches.push_back(patch(g, true));
    for (const auto& c : map.clearings) settings.patches.push_back(patch(c, false));
    const GrassField::Rig rig = GrassField::Build(scene, settings, &root.GetTransform());

    // The land around the field, so the camera never looks past the world's edge. It lies under
    // the field and comes after it in the scene, so that it is drawn after the field's ground and
    // blades: the depth test then leaves the lit shading of the part they cover undone.
    auto& land = scene.CreateObject("Surroundings", &root.GetTransform());
    land.GetTransform().SetPosition({w * 0.5f, -0.05f, l * 0.5f});
    land.GetTransform().SetLocalScale({(w + 60) / 10, 1, (l + 60) / 10});
    AddMesh(land, Engine::Primitives::Plane(), MakeMaterial("Lit/Diffuse", map.colors.ground * 0.8f));

    auto& surface = root.AddComponent<Engine::NavMeshSurface>();
    Apply(surface, {{"_agentRadius", 0.5f}});

    if (shown) cast.grass = rig.manager;
    root.SetActive(false);  // MapManager shows the one of this load
    return root;
}

}  // namespace App::SceneParts
