// The in-grass test: one synchronous texel read-back per call on the software device and on
// the GL device (an offscreen EGL context; run with LP_NUM_THREADS=0 as the tests do), against
// the floor of looking the texel up in memory directly; and one frame of 1,000 detectors
// against the same field's frame without them.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/pipeline/RenderPipeline.h"
#include "engine/platform/Application.h"
#include "engine/platform/Window.h"
#include "engine/render/GlDevice.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Texture.h"
#include "game/grass/GrassDetector.h"
#include "game/grass/GrassField.h"
#include "game/grass/GrassManager.h"

namespace {

GrassField::Settings Field() {
    GrassField::Settings s;
    s.fieldSize = {30, 40};
    s.texelsPerUnit = 8;
    s.patches = {{{8, 10}, {8, 6}, false, true}, {{22, 30}, {8, 8}, true, true}};
    return s;
}

// A hidden window for the GL device, made once.
Engine::Window* GlWindow() {
    static std::unique_ptr<Engine::Window> window = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        Engine::WindowSettings settings;
        settings.hidden = true;
        settings.width = 64;
        settings.height = 64;
        return Engine::Window::Open(settings, error);
    }();
    return window.get();
}

// A runtime on a device with the field, and count detectors spread over it.
struct Bench {
    explicit Bench(int detectors,
                   std::shared_ptr<Engine::GraphicsDevice> device = Engine::MakeSoftwareDevice()) {
        Engine::Log::SetConsoleEnabled(false);
        Engine::Application::SetHeadless(true);
        Engine::Random::InitState(5);
        Engine::GraphicsDevice::SetCurrent(device);
        Engine::RuntimeSettings settings;
        settings.fixedDeltaTime = 1e6f;  // no physics steps
        runtime = std::make_unique<Engine::Runtime>(settings);
        runtime->SetRenderPipeline(std::make_shared<Engine::RenderPipeline>(device));
        runtime->LoadScene([&](Engine::Scene& scene) {
            rig = GrassField::Build(scene, Field());
            for (int i = 0; i < detectors; ++i) {
                auto& hider = scene.CreateObject("Hider");
                hider.GetTransform().SetPosition(
                    {Engine::Random::Range(0.0f, 30.0f), 0, Engine::Random::Range(0.0f, 40.0f)});
                auto& d = hider.AddComponent<GrassDetector>();
                Engine::Fields::Apply(d, {{"_grassManager", static_cast<Engine::Object*>(rig.manager)}});
            }
        });
        runtime->Tick(1.0f / 60);  // the cleaners lay down the mask
    }
    std::unique_ptr<Engine::Runtime> runtime;
    GrassField::Rig rig;
};

std::vector<Engine::Vector3> Positions() {
    std::vector<Engine::Vector3> out;
    for (int i = 0; i < 1024; ++i)
        out.push_back({Engine::Random::Range(0.0f, 30.0f), 0, Engine::Random::Range(0.0f, 40.0f)});
    return out;
}

void InGrassSoftware(benchmark::State& state) {
    Bench bench(0);
    const auto positions = Positions();
    size_t i = 0;
    int grass = 0;
    for (auto _ : state) grass += bench.rig.manager->InGrass(positions[i++ & 1023]);
    benchmark::DoNotOptimize(grass);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(InGrassSoftware);

void InGrassGl(benchmark::State& state) {
    if (!GlWindow()) {
        state.SkipWithError("no GL context");
        return;
    }
    Bench bench(0, std::make_shared<Engine::GlDevice>());
    const auto positions = Positions();
    size_t i = 0;
    int grass = 0;
    for (auto _ : state) grass += bench.rig.manager->InGrass(positions[i++ & 1023]);
    benchmark::DoNotOptimize(grass);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(InGrassGl);

// The floor: the same mapping and a direct look at the texel in memory.
void InGrassDirectTexelFloor(benchmark::State& state) {
    Bench bench(0);
    const auto positions = Positions();
    const auto& mask = *bench.rig.mask;
    const auto& texels = bench.rig.mask->SoftwareTexels();
    size_t i = 0;
    int grass = 0;
    for (auto _ : state) {
        const Engine::Vector2Int t = GrassManager::TexelFor(positions[i++ & 1023], {30, 40}, mask.Size());
        grass += texels[4 * static_cast<size_t>(t.y * mask.Width() + t.x)] > 0;
    }
    benchmark::DoNotOptimize(grass);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(InGrassDirectTexelFloor);

// One frame at 60 fps; with the default period each detector checks about every 12th frame.
void FrameWithDetectors(benchmark::State& state) {
    Bench bench(static_cast<int>(state.range(0)));
    for (auto _ : state) bench.runtime->Tick(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameWithDetectors)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
