// The player's character shows through a wall: its silhouette is on while the wall stands
// between it and the camera, and off in the open, where its own collider never counts.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/Silhouette.h"
#include "tests/game/ArenaTest.h"

namespace {

class SilhouetteTest : public MatchTest::ArenaTest {};

TEST_F(SilhouetteTest, ShowsWhileAWallHidesTheBodyAndNotInTheOpen) {
    LoadArena();  // the wall stands at x 15, z 7..13, 2 high
    auto& cameraObject = Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    // From this height the line to a body centre at x 17, y 0.9 crosses x 15 at about y 1.36,
    // below the wall's top at 2, so the wall blocks it.
    cameraObject.GetTransform().SetPosition({10, 2.5f, 10});
    cameraObject.GetTransform().LookAt({17, 0.9f, 10});
    cameraObject.AddComponent<Engine::Camera>();

    auto& character = Create("Player");
    character.GetTransform().SetPosition({12, 0, 10});
    auto& capsule = character.AddComponent<Engine::CapsuleCollider>();
    // Half the height of 1.8, so the capsule stands on the character's position and reaches from
    // the ground to 1.8.
    capsule.SetCenter({0, 0.9f, 0});
    capsule.SetHeight(1.8f);
    // A child of the character, so it moves along when a row places the character elsewhere.
    auto& copy = Create("Silhouette", &character.GetTransform());
    copy.AddComponent<Engine::MeshFilter>().SetMesh(Engine::Primitives::Capsule());
    auto& renderer = copy.AddComponent<Engine::MeshRenderer>();
    renderer.SetMaterial(std::make_shared<Engine::Material>("Unlit/Overlay"));
    auto& silhouette = character.AddComponent<Silhouette>();
    Engine::Fields::Apply(silhouette, {{"_renderer", static_cast<Engine::Object*>(&renderer)}});

    // The sight line starts at z 10 and meets the wall 5/7 of the way to x 17. For a body at z
    // 13.1 that is about z 12.2, still within the wall's 7 to 13, though the body stands past its
    // end; at z 16 it is about 14.3, clear of it.
    const struct {
        const char* where;
        Engine::Vector3 at;
        bool hidden;
    } rows[] = {
        {"in the open, its own capsule on the line", {12, 0, 10}, false},
        {"behind the wall", {17, 0, 10}, true},
        {"half behind the wall's end", {17, 0, 13.1f}, true},
        {"beside the wall", {17, 0, 16}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.where);
        // One character visits the places in turn, so the last row also checks that the silhouette
        // goes off again after being on.
        character.GetTransform().SetPosition(row.at);
        Step(2);
        EXPECT_EQ(silhouette.Hidden(), row.hidden);
        EXPECT_EQ(renderer.IsEnabled(), row.hidden);
    }
}

}  // namespace
