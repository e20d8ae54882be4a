#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "game/grass/AsyncRenderTextureDumper.h"
#include "tests/game/grass/GrassTestSupport.h"

namespace {

using Engine::Fields::Apply;

class DumperTest : public GrassTest::GrassSceneTest {
protected:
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
    Step(3);
    EXPECT_EQ(dumps, 1);
}

TEST_F(DumperTest, GetPixelOutsideTheSourceIsAnArgumentError) {
    auto& dumper = MakeDumper(false);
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
