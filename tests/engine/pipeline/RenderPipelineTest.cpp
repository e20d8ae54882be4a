#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/render/RenderFixture.h"

namespace {

using namespace Engine;
using testing::ElementsAre;

using Journal = std::vector<std::string>;

// Notes which camera drew it, and draws nothing.
class RecordingRenderer final : public Renderer {
public:
    void Setup(Journal& journal, std::shared_ptr<Engine::Material> material) {
        _journal = &journal;
        SetMaterial(std::move(material));
    }
    void Render(GraphicsDevice&, const Camera& camera) override {
        _journal->push_back(camera.Name() + ":" + Name());
    }

private:
    Journal* _journal = nullptr;
};

class GuiRecorder final : public Component {
public:
    Journal* journal = nullptr;

protected:
    void DrawGui() override { journal->push_back("gui"); }
};

class RenderPipelineTest : public RenderTests::RenderFixture {
protected:
    Camera& TargetCamera(const char* name, float depth, int cullingMask) {
        auto& camera = Add<Camera>(name);
        camera.SetDepth(depth);
        camera.SetCullingMask(cullingMask);
        camera.SetTargetTexture(std::make_shared<RenderTexture>(8, 8, TextureFormat::RGBA8));
        return camera;
    }
    void Drawn(const char* name, int layer, Vector3 position, const char* shader) {
        auto& object = Create(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        object.AddComponent<RecordingRenderer>().Setup(journal, std::make_shared<Engine::Material>(shader));
    }
    Journal journal;
};

TEST_F(RenderPipelineTest, CamerasDrawByDepthTheirLayersOpaqueFirstThenBlendedBackToFrontThenTheGui) {
    Add<GuiRecorder>("Gui").journal = &journal;
    TargetCamera("late", 5, 1 << 9);
    TargetCamera("early", -1, 1 << 8);
    TargetCamera("both", 2, (1 << 8) | (1 << 9));
    // Blended renderers come first in scene order, so only the sort can put them last.
    Drawn("near", 9, {0, 0, 1}, "Unlit/Transparent");
    Drawn("far", 9, {0, 0, 30}, "Unlit/Transparent");
    Drawn("ground", 8, {0, 0, 0}, "Unlit/Color");
    Drawn("crate", 9, {0, 0, 5}, "Unlit/Color");
    Drawn("hidden", 12, {0, 0, 0}, "Unlit/Color");  // no camera sees layer 12
    Step(1);
    EXPECT_THAT(journal, ElementsAre("early:ground",                                        //
                                     "both:ground", "both:crate", "both:far", "both:near",  //
                                     "late:crate", "late:far", "late:near",                 //
                                     "gui"));

    // A renderer switched off is not drawn; the next frame draws the rest the same way.
    journal.clear();
    Scene().Find("crate")->GetComponent<RecordingRenderer>()->SetEnabled(false);
    Step(1);
    EXPECT_THAT(journal, ElementsAre("early:ground", "both:ground", "both:far", "both:near", "late:far",
                                     "late:near", "gui"));
}

// A headless device skips the screen; the pipeline draws it for the frames the run wants it
// (the last frame of a run with a screenshot), and only those.
TEST_F(RenderPipelineTest, HeadlessScreenIsDrawnOnlyOnTheFramesWanted) {
    auto device = std::make_shared<SoftwareDevice>();
    device->SetDrawToScreen(false);
    GraphicsDevice::SetCurrent(device);
    auto pipeline = std::make_shared<RenderPipeline>(device);
    Runtime().SetRenderPipeline(pipeline);
    TargetCamera("mask", 0, 1 << 8);
    auto& screen = Add<Camera>("screen");
    screen.SetDepth(1);
    screen.SetCullingMask(1 << 8);
    screen.SetClearFlags(CameraClearFlags::SolidColor);
    screen.SetBackgroundColor(Colors::Red);
    Drawn("ground", 8, {0, 0, 5}, "Unlit/Color");
    int frame = 0;
    pipeline->SetScreenWanted([&frame](const Engine::Runtime&) { return frame == 2; });
    std::vector<bool> drew;
    for (; frame < 4; ++frame) {
        journal.clear();
        Step(1);
        drew.push_back(pipeline->DrewScreen());
        // Cleared to red when drawn, and still black before (pixels carried out, not skipped).
        EXPECT_EQ(device->ScreenPixels().at(0), frame >= 2 ? 255 : 0) << frame;
        if (frame == 2)
            EXPECT_THAT(journal, ElementsAre("mask:ground", "screen:ground"));
        else
            EXPECT_THAT(journal, ElementsAre("mask:ground"));
    }
    EXPECT_THAT(drew, ElementsAre(false, false, true, false));
}

}  // namespace
