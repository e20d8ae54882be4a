#pragma once
// A grass field on the software device for the grass tests: a 16 x 12 field (not square, so a
// mix-up of width and length shows), 4 texels a unit, bare ground with one grass rectangle
// over x 2..6, z 4..8 and one grass disc of radius 2 at (12, 6) with a hole of radius 0.5 in it.

#include <memory>

#include "engine/pipeline/RenderPipeline.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/SoftwareDevice.h"
#include "game/grass/GrassField.h"
#include "game/grass/GrassManager.h"
#include "tests/support/SceneTest.h"

struct GrassManagerTestAccess {
    static Engine::Color GetPixel(GrassManager& m, int x, int y) { return m.GetPixelInefficiently(x, y); }
};

namespace GrassTest {

inline GrassField::Settings FieldSettings() {
    GrassField::Settings s;
    s.fieldSize = {16, 12};
    s.texelsPerUnit = 4;
    s.patches = {
        {{4, 6}, {4, 4}, false, true},
        {{12, 6}, {4, 4}, true, true},
        {{12, 6}, {1, 1}, true, false},
    };
    return s;
}

// Where the field above holds grass, by shape.
inline bool ExpectedGrass(float x, float z) {
    if (x > 2 && x < 6 && z > 4 && z < 8) return true;
    const float dx = x - 12, dz = z - 6, d2 = dx * dx + dz * dz;
    return d2 < 4 && d2 > 0.25f;
}

// The software device as headless runs use it: the mask is drawn, the screen is not.
inline std::shared_ptr<Engine::GraphicsDevice> HeadlessDevice() {
    auto device = std::make_shared<Engine::SoftwareDevice>();
    device->SetDrawToScreen(false);
    return device;
}

class GrassSceneTest : public TestSupport::SceneTest {
protected:
    explicit GrassSceneTest(std::shared_ptr<Engine::GraphicsDevice> device = HeadlessDevice()) {
        Engine::GraphicsDevice::SetCurrent(device);
        Runtime().SetRenderPipeline(std::make_shared<Engine::RenderPipeline>(device));
    }

    // Loads a scene with the field (plus whatever extra adds) and renders its first frame.
    void LoadField(const GrassField::Settings& settings = FieldSettings(),
                   const std::function<void(Engine::Scene&, GrassField::Rig&)>& extra = {}) {
        Load([&](Engine::Scene& scene) {
            rig = GrassField::Build(scene, settings);
            if (extra) extra(scene, rig);
        });
    }

    GrassField::Rig rig;
};

}  // namespace GrassTest
