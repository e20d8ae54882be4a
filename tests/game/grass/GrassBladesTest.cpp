/*
 * Checks the mesh built for a grass field: its vertex and index layout, its dependence on the seed
 * and settings alone, and its arrival in a mesh filter. The builder takes its randomness from the
 * shared generator, so tests that compare builds seed that generator before each one.
 * ReferenceField rebuilds the same field with plain loops and serves as the expected result. The
 * last test goes through the component and a real frame instead of calling the builder.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/RandomStream.h"
#include "game/grass/GrassBlades.h"

namespace {

using Engine::Vector3;

TEST(GrassBladesTest, DefaultsGiveTheFullFieldWithTheFixedTriangleLayout) {
    Engine::Random::InitState(7);
    const GrassBlades g = BuildGrassBlades({});
    // 3600 blades with 4 vertices and 6 indices each: 14400 and 21600.
    ASSERT_EQ(g.vertices.size(), 14400u);
    ASSERT_EQ(g.indices.size(), 21600u);
    for (uint32_t b = 0; b < 3600; ++b) {
        // Each blade stores left, tip, front, right. Its two triangles, left-tip-front and
        // front-tip-right, share the tip-front edge and run along it in opposite directions, so
        // both wind the same way.
        const uint32_t* t = &g.indices[6 * b];
        const uint32_t v = 4 * b;
        ASSERT_EQ((std::vector<uint32_t>{t, t + 6}),
                  (std::vector<uint32_t>{v, v + 1, v + 2, v + 2, v + 1, v + 3}));
        const Vector3 left = g.vertices[v], front = g.vertices[v + 2], right = g.vertices[v + 3];
        // Bases lie on the ground; the fin is symmetric about its base point.
        ASSERT_EQ(left.y, 0);
        ASSERT_EQ(front.y, 0);
        ASSERT_EQ(right.y, 0);
        // The front base point lies one radius ahead of the blade's base, so this difference is
        // the radius: 0.25 scaled by 0.8 to 1.1, or 0.2 to 0.275. The small tolerances absorb
        // float rounding at larger coordinates.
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
        // Blades run along x first, then z: cell c = 2 in row i = 1 is blade 5, with vertices 20
        // to 23.
        for (int c = 0; c < 3; ++c, ++b) {
            const Vector3 left = g.vertices[4 * b], tip = g.vertices[4 * b + 1];
            // The radius stays random even with a zero tip offset, so it is measured from the
            // right corner and then used to check the left one.
            const float radius = g.vertices[4 * b + 3].x - c;
            EXPECT_FLOAT_EQ(left.x + radius, static_cast<float>(c));
            EXPECT_EQ(left.z, static_cast<float>(i));
            EXPECT_EQ(tip, Vector3(c, 1.5f, i));
        }
    }
}

// The field as the plain loops of the layout make it, one draw after another: one number from
// the shared generator seeds the field, and each cell row draws from its own stream of it.
std::vector<Vector3> ReferenceField(const GrassBladeSettings& s, uint64_t seed) {
    Engine::Random::InitState(seed);
    const uint64_t fieldSeed = Engine::Random::Generator()();
    const float step = 1.0f / static_cast<float>(s.bladesPerUnitSide);
    const float t = s.grassTopRandomOffset;
    std::vector<Vector3> out;
    for (int i = 0; i < s.length; ++i) {
        // A stream for each cell row makes a row's numbers independent of the rows before it, so
        // rows can be built in any order.
        Engine::RandomStream random(fieldSeed, static_cast<uint64_t>(i));
        for (int c = 0; c < s.width; ++c) {
            float z = static_cast<float>(i);
            for (int row = 0; row < s.bladesPerUnitSide; ++row) {
                float x = static_cast<float>(c);
                for (int col = 0; col < s.bladesPerUnitSide; ++col) {
                    // The order of draws is part of the result: tip offset, radius, then the step
                    // to the next blade. Swapping two of them changes the blades that follow.
                    const Vector3 u = random.InsideUnitSphere();
                    const float r = s.bladeRadius * random.Range(0.8f, 1.1f);
                    out.insert(out.end(), {{x - r, 0, z},
                                           {x + u.x * t, s.bladeHeight + u.y * t, z + u.z * t},
                                           {x, 0, z + r},
                                           {x + r, 0, z}});
                    // Evaluated left to right as (x + step) + jitter. Adding step and jitter first
                    // could round differently and break the exact comparison. The jitter is drawn
                    // after the last column too, which moves the stream on.
                    x = x + step + random.Range(-0.1f, 0.1f);
                }
                z = z + step + random.Range(-0.1f, 0.1f);
            }
        }
    }
    return out;
}

// The builder takes its draws in batches and shapes them in vectorised loops; the mesh must be
// the reference's to the bit, including fields whose blade rows straddle the batches.
TEST(GrassBladesTest, SameMeshAsTheDrawByDrawLayout) {
    struct Case {
        int width, length, perSide;
        float radius, offset;
    };
    // These make 4, 175, 100 and 243 blades per cell row.
    for (const Case c : {Case{1, 1, 2, 0.25f, 1}, Case{7, 3, 5, 0.25f, 1}, Case{100, 2, 1, 0.3f, 0.5f},
                         Case{3, 4, 9, 0.1f, 2}}) {
        GrassBladeSettings s;
        s.width = c.width;
        s.length = c.length;
        s.bladesPerUnitSide = c.perSide;
        s.bladeRadius = c.radius;
        s.grassTopRandomOffset = c.offset;
        const std::vector<Vector3> expected = ReferenceField(s, 11);
        // ReferenceField has already taken a number from the shared generator, so without seeding
        // again the builder would start from another field seed.
        Engine::Random::InitState(11);
        const GrassBlades g = BuildGrassBlades(s);
        EXPECT_EQ(g.vertices, expected) << c.width << "x" << c.length << " by " << c.perSide;
    }
}

// Rows are shared out among threads; the mesh must not depend on how. A field large enough to
// be split, built over and over into the same arrays (which are then not cleared first).
TEST(GrassBladesTest, SameSeedGivesTheSameMeshWhateverTheThreadCount) {
    GrassBladeSettings s;
    // 37 rows is a prime number, so 2, 3 or 7 threads can't share them evenly, and 64 threads
    // outnumber them.
    s.width = 61;
    s.length = 37;
    s.bladesPerUnitSide = 4;
    Engine::Random::InitState(5);
    GrassBlades reference;
    BuildGrassBlades(s, reference, 1);
    GrassBlades reused;
    for (unsigned threads : {2u, 3u, 7u, 64u, 0u}) {
        Engine::Random::InitState(5);
        BuildGrassBlades(s, reused, threads);
        ASSERT_EQ(reused.vertices, reference.vertices) << threads << " threads";
        ASSERT_EQ(reused.indices, reference.indices) << threads << " threads";
    }
    // Another seed must change the mesh; otherwise the equalities above would also hold for a
    // builder that ignored the seed.
    Engine::Random::InitState(6);
    BuildGrassBlades(s, reused, 3);
    EXPECT_NE(reused.vertices, reference.vertices);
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
    // That is 10,000,000,000 cells, more than a 32-bit index can number even with one vertex each.
    // The builder has to throw before it allocates.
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
        // Set before the first frame, when the generator builds. Width 0 must still hand over a
        // mesh with one submesh, not leave the filter empty.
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
