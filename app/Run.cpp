#include <fmt/format.h>
#include <cstdio>
#include <exception>
#include <memory>

#include "app/App.h"
#include "app/Autoplay.h"
#include "app/MatchSupervisor.h"
#include "app/SceneButtons.h"
#include "app/Sweep.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/pipeline/RenderPipeline.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SoftwareDevice.h"

namespace App {

namespace {
Options& Current() {
    static Options options;
    return options;
}

Engine::Ref<MatchSupervisor>& Supervisor() {
    static Engine::Ref<MatchSupervisor> supervisor;
    return supervisor;
}

void Prepare(const Options& options) {
    SetCurrentOptions(options);
    if (!options.dataDir.empty()) Engine::Application::SetDataPath(options.dataDir);
    Engine::Prefs::Reload();
    if (options.seed)
        Engine::Random::InitState(*options.seed);
    else
        Engine::Random::InitFromEntropy();
    RegisterScenes();
}
}  // namespace

void SetCurrentOptions(const Options& options) {
    Current() = options;
}
const Options& CurrentOptions() {
    return Current();
}
MatchSupervisor* CurrentMatchRun() {
    return Supervisor().Get();
}

bool InstallMatchRun(Engine::Runtime& runtime, const Options& options) {
    if (Supervisor() && &Supervisor()->GetScene() == &runtime.PersistentScene()) return true;
    if (!options.autoplay && options.role.empty() && options.matches == 0) return false;
    auto& object = runtime.PersistentScene().CreateObject("Match Run");
    auto& supervisor = object.AddComponent<MatchSupervisor>();
    Supervisor().Reset(&supervisor);
    if (options.autoplay) {
        auto autoplay = std::make_shared<Autoplay>();
        auto input = std::make_shared<Engine::ScriptedInput>();
        input->SetDriver([autoplay](Engine::ScriptedInput& in, const Engine::InputState& state) {
            autoplay->Drive(in, state);
        });
        runtime.SetInputSource(input);
        supervisor.Configure(options, [autoplay](GameManager& manager, const std::string& button) {
            autoplay->Press(manager, button);
        });
    } else {
        supervisor.Configure(options, &PressButton);
    }
    return true;
}

int Run(const Options& options) {
    try {
        if (!options.mergeReports.empty()) return MergeReports(options);
        Prepare(options);
        if (IsSweep(options)) return RunSweep(options);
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
    const bool everyFrame = !options.screenshot.empty() && options.frames == 0;
    device->SetDrawToScreen(everyFrame);
    Engine::GraphicsDevice::SetCurrent(device);
    Engine::Screen::SetSize(540, 960);
    Engine::Runtime runtime(settings);
    auto pipeline = std::make_shared<Engine::RenderPipeline>(device);
    runtime.SetRenderPipeline(pipeline);
    LoadStartScene(runtime, options);
    int frames = 0;
    while (!runtime.QuitRequested() && (options.frames == 0 || frames < options.frames)) {
        // With a known length only the last frame's screen is drawn for the screenshot.
        if (!options.screenshot.empty() && options.frames > 0)
            device->SetDrawToScreen(frames == options.frames - 1);
        runtime.Tick(options.fixedDt);
        ++frames;
    }
    bool failed = false;
    if (!options.screenshot.empty()) {
        // A run that ended before its last planned frame draws the final state once more.
        if (!device->DrawsToScreen()) {
            device->SetDrawToScreen(true);
            pipeline->RenderFrame(runtime);
        }
        failed = !Engine::ScreenCapture::CaptureNow(options.screenshot);
    }
    failed = failed || (CurrentMatchRun() && CurrentMatchRun()->Failed());
    const bool matchRun = CurrentMatchRun() != nullptr;
    const std::string scene = runtime.ActiveScene().Name();
    const float seconds = Engine::Time::TimeSinceStart();
    runtime.Quit();
    if (!matchRun)
        std::printf(
            "%s\n",
            fmt::format("headless: ran {} frames of scene '{}' ({:.2f} s of game time, {} s per frame)",
                        frames, scene, seconds, options.fixedDt)
                .c_str());
    return failed ? 1 : 0;
}

}  // namespace App
