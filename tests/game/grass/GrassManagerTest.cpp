/*
 * Checks how a world position becomes a grass-or-hole answer: the position is mapped to a texel of
 * the hole mask, and the red value there decides. Most tests load the 16 x 12 field from the
 * shared fixture, step a frame so that the cleaner shapes paint the mask, and then query the
 * manager. Others cover the set-up of materials and cameras, the reset through Clear, and the type
 * check on the material list. The mask keeps its content between frames, so the order of steps,
 * cuts and resets matters.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Texture.h"
#include "tests/game/grass/GrassTestSupport.h"

namespace {

using Engine::Vector2Int;
using Engine::Vector3;
using GrassTest::GrassSceneTest;

TEST(GrassManagerTexel, WorldToTexelTruncatesThenClamps) {
    struct Case {
        Vector3 position;
        Vector2Int expected;
    };
    // Height is ignored. For the first case 2.55 / 10 * 100 = 25.5 gives 25 and 19.99 / 20 * 100 =
    // 99.95 gives 99. The huge and NaN inputs need care because C++ leaves a plain cast of such
    // floats to int undefined; here they must give 99 and 0.
    const Case cases[] = {
        {{2.55f, 7, 19.99f}, {25, 99}},  // W 10, L 20, 100 x 100: row 99 is read-back row 0
        {{-0.05f, 0, -0.3f}, {0, 0}},    // -0.5 truncates to 0
        {{-3, 0, -100}, {0, 0}},        {{10, 0, 20}, {99, 99}},  // the far edge reads the last texel
        {{55, 0, 1e30f}, {99, 99}},     {{std::nanf(""), 0, 5}, {0, 25}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GrassManager::TexelFor(c.position, {10, 20}, {100, 100}), c.expected)
            << c.position.x << "," << c.position.z;
}

TEST_F(GrassSceneTest, CreatedHandsTheFieldToMaterialsAndCamerasAndMovesToTheCentre) {
    LoadField();
    EXPECT_FLOAT_EQ(rig.terrainMaterial->GetFloat("_MaskWidth"), 16);
    EXPECT_FLOAT_EQ(rig.terrainMaterial->GetFloat("_MaskLength"), 12);
    EXPECT_FLOAT_EQ(rig.bladesMaterial->GetFloat("_MaskWidth"), 16);
    EXPECT_FLOAT_EQ(rig.bladesMaterial->GetFloat("_MaskLength"), 12);
    EXPECT_FLOAT_EQ(rig.maskCamera->OrthographicSize(), 6);  // half the length: the image's height
    EXPECT_EQ(rig.manager->GetTransform().Position(), Vector3(8, 0, 6));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
    Step(1);
    // Four vertices a blade and nine blades a unit cell over 16 x 12 cells, 6912 in all.
    EXPECT_EQ(rig.blades->GetComponent<Engine::MeshFilter>()->Mesh()->VertexCount(), 4 * 9 * 16 * 12);
}

TEST_F(GrassSceneTest, NoTerrainMaterialsIsAnErrorButSetUpGoesOn) {
    Load([&](Engine::Scene& scene) {
        auto& manager = scene.CreateObject("Manager").AddComponent<GrassManager>();
        Engine::Fields::Apply(manager, {{"_holeMaskWorldsUnitSize", Vector2Int{10, 20}}});
    });
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "No terrain materials assigned!"));
    // Half of 10 x 20: the manager still moves to the field's centre after logging the error.
    EXPECT_EQ(Scene().FindComponent<GrassManager>()->GetTransform().Position(), Vector3(5, 0, 10));
}

TEST_F(GrassSceneTest, InGrassFollowsTheCleanersOverAGrid) {
    LoadField();
    for (auto* cleaner : rig.cleaners) EXPECT_TRUE(cleaner->ActiveSelf());
    Step(1);  // the cleaners draw the starting state during this frame, then go off
    for (auto* cleaner : rig.cleaners) EXPECT_FALSE(cleaner->ActiveSelf());
    int grass = 0;
    // Texels are 0.25 wide, so 0.125 is the centre of the first one and a step of 0.5 visits every
    // second texel. Sampling centres keeps rounding from picking a neighbour.
    for (float z = 0.125f; z < 12; z += 0.5f) {
        for (float x = 0.125f; x < 16; x += 0.5f) {
            const bool expected = GrassTest::ExpectedGrass(x, z);
            // Texel centres close to a shape's edge may go either way.
            const float dx = x - 12, dz = z - 6, d = std::sqrt(dx * dx + dz * dz);
            // Only the round edges need this margin; the rectangle's sides fall exactly on texel
            // borders.
            if (std::abs(d - 2) < 0.2f || std::abs(d - 0.5f) < 0.2f) continue;
            EXPECT_EQ(rig.manager->InGrass({x, 3, z}), expected) << x << "," << z;
            grass += expected;
        }
    }
    // Guards against a grid that meets no grass. The rectangle alone gives 8 x 8 = 64 points.
    EXPECT_GT(grass, 50);
    // The mask keeps its content once the cleaners are gone.
    Step(3);
    EXPECT_TRUE(rig.manager->InGrass({4, 0, 6}));
    EXPECT_FALSE(rig.manager->InGrass({8, 0, 6}));
    // Off the field: the nearest border texel.
    EXPECT_FALSE(rig.manager->InGrass({-5, 0, -5}));
}

TEST_F(GrassSceneTest, OneStepOfRedIsGrassZeroIsAHoleAndTheActiveTargetIsRestored) {
    LoadField();
    Step(1);
    auto& texels = rig.mask->SoftwareTexels();
    // The mask is 64 x 48 with four bytes a texel, red first. The last row therefore starts at
    // byte 4 * 64 * 47 = 12032, and z = 11.9 falls in it because 11.9 * 4 = 47.6.
    const int width = rig.mask->Width();
    // Texel (0, 0): the field's near corner; software texels are stored from the bottom row.
    texels[0] = 1;
    EXPECT_TRUE(rig.manager->InGrass({0.1f, 0, 0.1f}));
    texels[0] = 0;
    EXPECT_FALSE(rig.manager->InGrass({0.1f, 0, 0.1f}));
    // The last row is the far edge.
    texels[4 * (width * (rig.mask->Height() - 1))] = 255;
    EXPECT_TRUE(rig.manager->InGrass({0.1f, 0, 11.9f}));

    auto other = std::make_shared<Engine::RenderTexture>(4, 4);
    Engine::RenderTexture::SetActive(other.get());
    rig.manager->InGrass({1, 0, 1});
    EXPECT_EQ(Engine::RenderTexture::Active(), other.get());
    // Also drops the raw pointer to the local texture before that texture is destroyed at the end
    // of the test.
    Engine::RenderTexture::SetActive(nullptr);
    rig.manager->InGrass({1, 0, 1});
    EXPECT_EQ(Engine::RenderTexture::Active(), nullptr);
}

TEST_F(GrassSceneTest, AnInvalidTexelIsLoggedAndReadsMagenta) {
    LoadField();
    const Engine::Color magenta{1, 0, 1, 1};
    // Valid texels are 0..63 by 0..47. Positions off the field end on a border texel, so these
    // coordinates go in through the access struct.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {64, 0}, {0, 48}}) {
        // Cleared for each case so that the comparison sees exactly one message.
        log.Clear();
        EXPECT_EQ(GrassManagerTestAccess::GetPixel(*rig.manager, x, y), magenta);
        EXPECT_EQ(log.Messages(Engine::LogLevel::Error),
                  std::vector<std::string>{fmt::format("Invalid pixel coordinate: ({0},{1})", x, y)});
    }
}

TEST_F(GrassSceneTest, ClearShowsTheCleanersForTheCurrentFrameOnly) {
    LoadField();
    Step(1);
    // Cut a hole where the rectangle stands, then reset.
    auto& cutter = GrassField::MakeMaskShape(Scene(), {{4, 6}, {1, 1}, false, false}, 1.0f, nullptr);
    Step(1);
    EXPECT_FALSE(rig.manager->InGrass({4, 0, 6}));
    // The cutter has to go before Clear, or it could cut the hole again while the cleaners
    // repaint.
    Scene().Destroy(cutter);
    Step(1);
    EXPECT_FALSE(rig.manager->InGrass({4, 0, 6}));  // the mask keeps the cut

    rig.manager->Clear();
    rig.manager->Clear();  // twice in a frame: both routines end with this frame
    for (auto* cleaner : rig.cleaners) EXPECT_TRUE(cleaner->ActiveSelf());
    Step(1);
    for (auto* cleaner : rig.cleaners) EXPECT_FALSE(cleaner->ActiveSelf());
    EXPECT_TRUE(rig.manager->InGrass({4, 0, 6}));
}

TEST_F(GrassSceneTest, AssetListFieldRefusesTheWrongAssetType) {
    auto& manager = Add<GrassManager>("Manager");
    auto texture = std::make_shared<Engine::RenderTexture>(2, 2);
    EXPECT_THROW(Engine::Fields::Set(manager, "_terrainMaterials", Engine::AssetList{{texture}}),
                 std::invalid_argument);
    auto material = std::make_shared<Engine::Material>();
    Engine::Fields::Set(manager, "_terrainMaterials", Engine::AssetList{{material}});
    const auto read = std::get<Engine::AssetList>(Engine::Fields::Get(manager, "_terrainMaterials"));
    // Shared pointers compare by address, so the list must return the same material, not an equal
    // one.
    EXPECT_EQ(read.assets, std::vector<std::shared_ptr<Engine::Asset>>{material});
}

}  // namespace
