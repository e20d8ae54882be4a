#include <fmt/format.h>
#include <cstdio>
#include <exception>

#include "app/App.h"
#include "app/demos/LevelsDemo.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderDemo.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SoftwareDevice.h"

namespace App {

namespace {
void Prepare(const Options& options) {
    if (!options.dataDir.empty()) Engine::Application::SetDataPath(options.dataDir);
    Engine::Prefs::Reload();
    if (options.seed)
        Engine::Random::InitState(*options.seed);
    else
        Engine::Random::InitFromEntropy();
    RegisterScenes();
}
}  // namespace

void LoadStartScene(Engine::Runtime& runtime, const Options& options) {
    if (options.demo == "render") {
        runtime.LoadScene(Engine::BuildRenderDemo, "Render demo");
    } else if (options.demo == "levels") {
        runtime.LoadScene(BuildLevelsDemo, "LevelsDemo");
    } else {
        runtime.LoadScene(0);
    }
}

int Run(const Options& options) {
    try {
        Prepare(options);
        return options.headless ? RunHeadless(options) : RunWindowed(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tallgrass: %s\n", e.what());
        return 1;
    }
}

int RunHeadless(const Options& options) {
    Engine::Application::SetHeadless(true);
    Engine::RuntimeSettings settings;
    settings.debugDraw = options.debugDraw;
    // The software device rasterises what the game reads back (the hole mask); it draws the
    // screen only when a screenshot is wanted.
    auto device = std::make_shared<Engine::SoftwareDevice>();
    device->SetDrawToScreen(!options.screenshot.empty());
    Engine::GraphicsDevice::SetCurrent(device);
    Engine::Screen::SetSize(540, 960);
    Engine::Runtime runtime(settings);
    runtime.SetRenderPipeline(std::make_shared<Engine::RenderPipeline>(device));
    LoadStartScene(runtime, options);
    int frames = 0;
    while (!runtime.QuitRequested() && (options.frames == 0 || frames < options.frames)) {
        runtime.Tick(options.fixedDt);
        ++frames;
    }
    if (!options.screenshot.empty() && !Engine::ScreenCapture::CaptureNow(options.screenshot)) return 1;
    const std::string scene = runtime.ActiveScene().Name();
    const float seconds = Engine::Time::TimeSinceStart();
    runtime.Quit();
    std::printf("%s\n",
                fmt::format("headless: ran {} frames of scene '{}' ({:.2f} s of game time, {} s per frame)",
                            frames, scene, seconds, options.fixedDt)
                    .c_str());
    return 0;
}

}  // namespace App
