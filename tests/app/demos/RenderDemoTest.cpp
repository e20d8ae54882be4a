#include <gtest/gtest.h>

#include "app/demos/RenderDemo.h"
#include "engine/platform/Window.h"
#include "engine/render/GlDevice.h"
#include "engine/render/ScreenCapture.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/GlContext.h"

using namespace Engine;

namespace RenderTests {

namespace {
bool HaveGl() {
    static std::unique_ptr<Window> window = TestSupport::OpenHiddenGlWindow();
    return window != nullptr;
}
}  // namespace

// The demo as a player sees it, on either device: its objects show at the points where the
// main camera puts them.
class DemoTest : public RenderFixture, public ::testing::WithParamInterface<GraphicsBackend> {
protected:
    void SetUp() override {
        if (GetParam() == GraphicsBackend::OpenGL) {
            TALLGRASS_REQUIRE_GL(HaveGl());
            GraphicsDevice::SetCurrent(std::make_shared<GlDevice>());
        }
        Screen::SetSize(540, 960);
        Load(BuildRenderDemo, "Render demo");
        Step(30);
        pixels = ScreenCapture::ReadScreen(size);
    }
    // The colour at a world point as the main camera shows it (rows of the capture from the top).
    Color32 At(Vector3 world) const {
        const Vector3 s = Camera::Main()->WorldToScreenPoint(world);
        return AtPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    Color32 AtPixel(int x, int y) const {
        const size_t i =
            (static_cast<size_t>(size.y - 1 - y) * static_cast<size_t>(size.x) + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    Vector2Int size{0};
    std::vector<uint8_t> pixels;
};

TEST_P(DemoTest, ObjectsShowWhereTheCameraPutsThem) {
    ASSERT_EQ(size, Vector2Int(540, 960));
    const Color32 cube = At({RenderDemo::CubeX + 0.3f, 0.6f, -0.5f});
    EXPECT_GT(cube.r, 2 * cube.g) << "cube";
    EXPECT_GT(cube.r, 2 * cube.b) << "cube";
    const Color32 sphere = At({RenderDemo::SphereX, 0.5f, -0.45f});
    EXPECT_GT(sphere.b, 2 * sphere.r) << "sphere";
    // The render texture's middle holds the green disc its camera looks down at.
    const Color32 shown = At({0, RenderDemo::ScreenQuadY, 2.5f});
    EXPECT_GT(shown.g, 200) << "render texture";
    EXPECT_LT(shown.r, 60) << "render texture";
    // The button's dark panel at the bottom, with its white label in the middle.
    const Color32 panel = AtPixel(150, 70);
    EXPECT_LT(panel.r + panel.g + panel.b, 200) << "button";
    int white = 0;
    for (int y = 40; y < 100; ++y)
        for (int x = 200; x < 340; ++x) white += AtPixel(x, y).r > 200;
    EXPECT_GT(white, 100) << "button label";
}

INSTANTIATE_TEST_SUITE_P(Devices, DemoTest,
                         ::testing::Values(GraphicsBackend::Software, GraphicsBackend::OpenGL),
                         [](const auto& info) {
                             return info.param == GraphicsBackend::Software ? "Software" : "GL";
                         });

}  // namespace RenderTests
