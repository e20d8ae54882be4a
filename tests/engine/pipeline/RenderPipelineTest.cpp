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

}  // namespace
