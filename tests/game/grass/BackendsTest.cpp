#include <gtest/gtest.h>

#include "engine/platform/Window.h"
#include "engine/render/GlDevice.h"
#include "engine/render/SoftwareDevice.h"
#include "tests/game/grass/GrassTestSupport.h"
#include "tests/support/GlContext.h"

namespace {

// One hidden window (an EGL surface with the offscreen video driver) for the whole binary.
Engine::Window* SharedWindow() {
    static std::unique_ptr<Engine::Window> window = TestSupport::OpenHiddenGlWindow(64, 64);
    return window.get();
}

// The field's answers over a grid finer than its texels, edges of every shape included.
std::vector<bool> Answers(GrassManager& manager) {
    std::vector<bool> out;
    for (float z = -0.5f; z < 12.5f; z += 0.1f)
        for (float x = -0.5f; x < 16.5f; x += 0.1f) out.push_back(manager.InGrass({x, 1, z}));
    return out;
}

class BackendsTest : public GrassTest::GrassSceneTest {
protected:
    // Builds the field on the device, renders its first frame and asks it everywhere.
    std::vector<bool> Run(std::shared_ptr<Engine::GraphicsDevice> device) {
        Engine::GraphicsDevice::SetCurrent(device);
        Runtime().SetRenderPipeline(std::make_shared<Engine::RenderPipeline>(device));
        LoadField();
        Step(1);
        return Answers(*rig.manager);
    }
};

TEST_F(BackendsTest, GlAndSoftwareMasksAnswerInGrassTheSame) {
    TALLGRASS_REQUIRE_GL(SharedWindow() != nullptr);
    const std::vector<bool> gl = Run(std::make_shared<Engine::GlDevice>());
    const std::vector<bool> software = Run(GrassTest::HeadlessDevice());
    ASSERT_EQ(gl.size(), software.size());
    int differ = 0, grass = 0;
    for (size_t i = 0; i < gl.size(); ++i) {
        differ += gl[i] != software[i];
        grass += gl[i];
    }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(grass, 1000);  // the grid does meet grass, on both
    EXPECT_LT(grass, static_cast<int>(gl.size()) / 2);
}

}  // namespace
