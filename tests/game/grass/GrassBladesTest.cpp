#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/grass/GrassBlades.h"

namespace {

using Engine::Vector3;

TEST(GrassBladesTest, DefaultsGiveTheFullFieldWithTheFixedTriangleLayout) {
    Engine::Random::InitState(7);
    const GrassBlades g = BuildGrassBlades({});
    ASSERT_EQ(g.vertices.size(), 14400u);
    ASSERT_EQ(g.indices.size(), 21600u);
    for (uint32_t b = 0; b < 3600; ++b) {
        const uint32_t* t = &g.indices[6 * b];
        const uint32_t v = 4 * b;
        ASSERT_EQ((std::vector<uint32_t>{t, t + 6}),
                  (std::vector<uint32_t>{v, v + 1, v + 2, v + 2, v + 1, v + 3}));
        const Vector3 left = g.vertices[v], front = g.vertices[v + 2], right = g.vertices[v + 3];
        // Bases lie on the ground; the fin is symmetric about its base point.
        ASSERT_EQ(left.y, 0);
        ASSERT_EQ(front.y, 0);
        ASSERT_EQ(right.y, 0);
        const float s = front.z - left.z;
        ASSERT_NEAR(right.x - left.x, 2 * s, 1e-4f);
        ASSERT_GE(s, 0.25f * 0.8f - 1e-5f);
        ASSERT_LE(s, 0.25f * 1.1f + 1e-5f);
    }
}

TEST(GrassBladesTest, OneBladePerSideStandsOnCellCornersWithFlatTipsWhenOffsetIsZero) {
    Engine::Random::InitState(3);
    GrassBladeSettings s;
    s.width = 3;
    s.length = 2;
    s.bladesPerUnitSide = 1;
    s.bladeHeight = 1.5f;
    s.grassTopRandomOffset = 0;
    const GrassBlades g = BuildGrassBlades(s);
    ASSERT_EQ(g.vertices.size(), 24u);
    int b = 0;
    for (int i = 0; i < 2; ++i) {
        for (int c = 0; c < 3; ++c, ++b) {
            const Vector3 left = g.vertices[4 * b], tip = g.vertices[4 * b + 1];
            const float radius = g.vertices[4 * b + 3].x - c;
            EXPECT_FLOAT_EQ(left.x + radius, static_cast<float>(c));
            EXPECT_EQ(left.z, static_cast<float>(i));
            EXPECT_EQ(tip, Vector3(c, 1.5f, i));
        }
    }
}

// The layout of a tiny field pinned to the exact order of the random draws.
TEST(GrassBladesTest, DrawOrderOfATinyField) {
    GrassBladeSettings s;
    s.width = 1;
    s.length = 1;
    s.bladesPerUnitSide = 2;
    Engine::Random::InitState(11);
    const GrassBlades g = BuildGrassBlades(s);

    Engine::Random::InitState(11);
    using Engine::Random;
    std::vector<Vector3> expected;
    float z = 0;
    for (int row = 0; row < 2; ++row) {
        float x = 0;
        for (int col = 0; col < 2; ++col) {
            const Vector3 u = Random::InsideUnitSphere();
            const float r = 0.25f * Random::Range(0.8f, 1.1f);
            expected.insert(expected.end(),
                            {{x - r, 0, z}, {x + u.x, 1 + u.y, z + u.z}, {x, 0, z + r}, {x + r, 0, z}});
            x = x + 0.5f + Random::Range(-0.1f, 0.1f);
        }
        z = z + 0.5f + Random::Range(-0.1f, 0.1f);
    }
    EXPECT_EQ(g.vertices, expected);
}

TEST(GrassBladesTest, EmptyAndOversizedFields) {
    for (auto [w, l] : {std::pair{0, 5}, {5, 0}, {-1, 5}}) {
        GrassBladeSettings s;
        s.width = w;
        s.length = l;
        GrassBlades g = BuildGrassBlades(s);
        EXPECT_TRUE(g.vertices.empty() && g.indices.empty()) << w << "x" << l;
    }
    GrassBladeSettings huge;
    huge.width = huge.length = 100000;
    EXPECT_THROW(BuildGrassBlades(huge), std::length_error);
}

}  // namespace

#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/grass/GrassGenerator.h"
#include "tests/support/SceneTest.h"

namespace {

class GrassGeneratorTest : public TestSupport::SceneTest {};

TEST_F(GrassGeneratorTest, HandsTheGrassMeshToTheFilterAtTheFirstFrame) {
    for (int width : {20, 0}) {
        auto& object = Create("Field");
        auto& filter = object.AddComponent<Engine::MeshFilter>();
        auto& generator = object.AddComponent<GrassGenerator>();
        Engine::Fields::Apply(generator, {{"width", width}});
        EXPECT_EQ(filter.Mesh(), nullptr);
        Step(1);
        ASSERT_NE(filter.Mesh(), nullptr);
        EXPECT_EQ(filter.Mesh()->Name(), "Grass");
        EXPECT_EQ(filter.Mesh()->VertexCount(), width == 0 ? 0 : 14400);
        EXPECT_EQ(filter.Mesh()->IndexCount(), width == 0 ? 0 : 21600);
        EXPECT_EQ(filter.Mesh()->SubMeshCount(), 1);
        EXPECT_EQ(filter.Mesh()->Normals().size(), width == 0 ? 0u : 14400u);
    }
}

}  // namespace
