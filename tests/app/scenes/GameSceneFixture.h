#pragma once
// The real game scene, headless, as a run from the command line loads it: the software device
// draws only what the game reads back, on a portrait screen unless a test resizes it.

#include <memory>
#include <string>

#include "app/App.h"
#include "engine/core/Scene.h"
#include "engine/pipeline/RenderPipeline.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Screen.h"
#include "engine/render/SoftwareDevice.h"
#include "engine/ui/Canvas.h"
#include "game/GameManager.h"
#include "tests/support/SceneTest.h"

namespace TestSupport {

class GameSceneTest : public SceneTest {
protected:
    GameSceneTest() {
        auto device = std::make_shared<Engine::SoftwareDevice>();
        device->SetDrawToScreen(false);
        Engine::GraphicsDevice::SetCurrent(device);
        Engine::Screen::SetSize(540, 960);
        Runtime().SetRenderPipeline(std::make_shared<Engine::RenderPipeline>(device));
    }
    ~GameSceneTest() override { App::SetCurrentOptions({}); }

    // Loads the game scene with these options, as the executable would.
    void LoadGame(const App::Options& options = {}) {
        App::SetCurrentOptions(options);
        App::RegisterScenes();
        Runtime().LoadScene(0);
        Step();
    }
    GameManager& Manager() { return *Scene().FindComponent<GameManager>(); }
    Engine::SceneObject& Object(const std::string& name) { return *Scene().Find(name); }
    // Whether the canvas of that window (or HUD) is showing.
    bool Showing(const std::string& name) {
        auto* canvas = Object(name).GetComponent<Engine::Canvas>();
        return canvas && canvas->IsActiveAndEnabled();
    }
};

}  // namespace TestSupport
