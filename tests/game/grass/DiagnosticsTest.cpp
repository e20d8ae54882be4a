/*
 * Runs three debugging components in small scenes and checks what they report: a render texture
 * read back to pixels, probes that draw coloured spheres, and a copier that moves a block between
 * textures. Both fixtures build on the grass scene fixture, so frames advance only when a test
 * steps them. Results are therefore checked before and after a Step, which shows in which frame
 * they arrive.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "game/grass/AsyncRenderTextureDumper.h"
#include "tests/game/grass/GrassTestSupport.h"

namespace {

using Engine::Fields::Apply;

class DumperTest : public GrassTest::GrassSceneTest {
protected:
    // Can be called again within a test: it replaces the source and the scene. The counter goes
    // back to zero before Load, so dumps from the new scene are counted from its start.
    AsyncRenderTextureDumper& MakeDumper(bool update, float seconds = 1) {
        source = std::make_shared<Engine::RenderTexture>(4, 3);
        dumps = 0;
        Load([&](Engine::Scene& scene) {
            auto& d = scene.CreateObject("Dumper").AddComponent<AsyncRenderTextureDumper>();
            Apply(d, {{"_sourceRGBA", std::static_pointer_cast<Engine::Asset>(source)},
                      {"_update", update},
                      {"_updateSeconds", seconds}});
            d.OnRenderTextureDumped().Add([this] { ++dumps; });
        });
        return *Scene().FindComponent<AsyncRenderTextureDumper>();
    }
    std::shared_ptr<Engine::RenderTexture> source;
    int dumps = 0;
};

TEST_F(DumperTest, DumpCopiesOnceInFlightAndDeliversRowsFromTheTop) {
    auto& dumper = MakeDumper(false);
    // Texel (1, 0), the bottom row, in the software device's memory.
    auto& texels = source->SoftwareTexels();
    // Four bytes a texel, so column 1 of the bottom row takes bytes 4 to 7. GetPixel counts rows
    // from the top: in a texture 3 high the bottom row is y = 3 - 1 - 0 = 2.
    texels[4 * 1 + 0] = 10;
    texels[4 * 1 + 1] = 20;
    texels[4 * 1 + 2] = 30;
    texels[4 * 1 + 3] = 40;
    EXPECT_EQ(dumper.GetPixel(1, 2), Engine::Color32(0, 0, 0, 0));  // zeros before the first copy

    dumper.Dump();
    dumper.Dump();  // in flight: no second copy
    EXPECT_TRUE(dumper.Dumping());
    EXPECT_EQ(dumps, 0);
    Step(1);
    EXPECT_EQ(dumps, 1);
    EXPECT_FALSE(dumper.Dumping());
    EXPECT_EQ(dumper.GetPixel(1, 2), Engine::Color32(10, 20, 30, 40));
    // With _update off nothing starts another copy, so three more frames leave the count at 1.
    Step(3);
    EXPECT_EQ(dumps, 1);
}

TEST_F(DumperTest, GetPixelOutsideTheSourceIsAnArgumentError) {
    auto& dumper = MakeDumper(false);
    // The source is 4 x 3, so x runs 0..3 and y 0..2; each pair misses one bound by exactly one.
    for (auto [x, y] : {std::pair{4, 0}, {-1, 0}, {0, 3}, {0, -1}}) {
        try {
            dumper.GetPixel(x, y);
            ADD_FAILURE() << x << "," << y;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), fmt::format("Invalid pixel coordinate: ({0},{1})", x, y));
        }
    }
}

TEST_F(DumperTest, PeriodicCopiesPauseAtLeastAHundredthOfASecond) {
    // The zero interval is raised to 0.01 s, which is two frames here. A cycle is then at least
    // three frames, so 300 frames give at most 100 copies; the lower bound of 60 allows cycles of
    // up to five.
    MakeDumper(true, 0);
    // 0.005 s frames: a copy lands in the frame it starts, then at least two frames of pause.
    Step(300, 0.005f);
    EXPECT_GE(dumps, 60);
    EXPECT_LE(dumps, 100);

    MakeDumper(true, 0.5f);
    Step(200, 0.01f);  // two seconds: copies at 0, ~0.5, ~1, ~1.5
    EXPECT_GE(dumps, 4);
    EXPECT_LE(dumps, 5);
}

}  // namespace

#include "engine/core/Transform.h"
#include "engine/render/Gizmos.h"
#include "engine/render/Material.h"
#include "game/grass/OnHoleTest.h"
#include "game/grass/RaycastTest.h"
#include "game/grass/TextureCopier.h"

namespace {

class ProbeTest : public GrassTest::GrassSceneTest {
protected:
    ProbeTest() { Runtime().SetDebugDraw(true); }
    // The colours of the solid spheres of the last gizmo pass.
    static std::vector<Engine::Color> Spheres() {
        std::vector<Engine::Color> out;
        // Keeps the order in which the commands were issued, which the tests compare along with
        // the colours.
        for (const auto& c : Engine::Gizmos::Commands())
            if (c.kind == Engine::GizmoCommand::Kind::Mesh) out.push_back(c.color);
        return out;
    }
};

TEST_F(ProbeTest, HoleProbeShowsRedOnAHoleAndBlueInGrassWithinItsFirstCheck) {
    OnHoleTest* onHole = nullptr;
    OnHoleTest* inGrass = nullptr;
    LoadField(GrassTest::FieldSettings(), [&](Engine::Scene& scene, GrassField::Rig& r) {
        // Each pair holds the address of a local pointer, so components made during the load can
        // be checked after it. (12, 6) is the bare centre of the disc, (4, 6) the middle of the
        // grass rectangle.
        for (auto [probe, at] : {std::pair{&onHole, Engine::Vector3(12, 0, 6)}, {&inGrass, {4, 0, 6}}}) {
            auto& object = scene.CreateObject("Probe");
            object.GetTransform().SetPosition(at);
            *probe = &object.AddComponent<OnHoleTest>();
            Apply(**probe, {{"grassManager", static_cast<Engine::Object*>(r.manager)}});
        }
    });
    StepSeconds(0.76f, 0.02f);
    // OnHole() reads false at the bare spot and true in the grass; the sphere colours follow in
    // creation order, red and then blue.
    EXPECT_FALSE(onHole->OnHole());
    EXPECT_TRUE(inGrass->OnHole());
    EXPECT_EQ(Spheres(), (std::vector<Engine::Color>{Engine::Colors::Red, Engine::Colors::Blue}));
}

TEST_F(ProbeTest, RayProbeDrawsTheRayAndWhatItMet) {
    // Off any navigation mesh the cast is stopped where it starts.
    auto& probe = Add<RaycastTest>("Ray");
    Apply(probe, {{"ray", Engine::Vector3(3, 0, 0)}});
    Step(2);
    ASSERT_TRUE(probe.Hit().hit);
    using namespace Engine::Colors;
    EXPECT_EQ(Spheres(), (std::vector<Engine::Color>{Green, Green, Red, Yellow}));
}

TEST_F(ProbeTest, SpaceCopiesTheBlockAndLogsItsFirstTexel) {
    auto source = std::make_shared<Engine::Texture2D>(8, 8);
    // The marked texel is where the copied block starts, so it must land at (0, 0) of the
    // destination.
    source->SetPixel(2, 3, {1, 0, 1, 1});
    auto material = std::make_shared<Engine::Material>("Unlit/Texture");
    auto& copier = Add<TextureCopier>("Copier");
    Apply(copier, {{"source", std::static_pointer_cast<Engine::Asset>(source)},
                   {"copyStartPos", Engine::Vector2Int{2, 3}},
                   {"copySize", Engine::Vector2Int{4, 2}},
                   {"targetMat", std::static_pointer_cast<Engine::Asset>(material)},
                   {"readTestTextureSize", 16}});
    Step(1);
    ASSERT_NE(copier.Dest(), nullptr);
    EXPECT_EQ(copier.Dest()->Size(), Engine::Vector2Int(4, 2));
    EXPECT_EQ(material->MainTexture(), copier.TexturePerformanceTest());
    EXPECT_EQ(copier.TexturePerformanceTest()->Size(), Engine::Vector2Int(16, 16));

    Input().Tap(Engine::KeyCode::Space);
    Step(1);
    EXPECT_EQ(copier.Dest()->GetPixel(0, 0), Engine::Color(1, 0, 1, 1));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "pixel color: RGBA(1.000, 0.000, 1.000, 1.000)"));

    Input().Tap(Engine::KeyCode::R);
    Step(1);
    const auto infos = log.Messages(Engine::LogLevel::Info);
    // Only the prefix is compared, since the measured time differs from run to run.
    EXPECT_EQ(infos.back().rfind("Read time: ", 0), 0u);

    // A block reaching past the source is refused.
    copier.CopyTo(*copier.Dest(), 6, 0);
    // The block is 4 wide, so from x = 6 it would end at 10 in a source 8 wide. A count of one
    // also shows that the earlier steps logged no error.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
}

}  // namespace
