#include <fmt/format.h>
#include <cstdio>
#include <exception>

#include "app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"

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
    Engine::Runtime runtime(settings);
    runtime.LoadScene(0);
    int frames = 0;
    while (!runtime.QuitRequested() && (options.frames == 0 || frames < options.frames)) {
        runtime.Tick(options.fixedDt);
        ++frames;
    }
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
