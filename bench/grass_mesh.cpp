// Building the blade field against its floor: writing the same bytes with memset. And one
// headless frame of the game scene (default map, blades generated, mask read back by every
// detector) against an empty frame of the same runtime.
#include <benchmark/benchmark.h>

#include <cstring>

#include "app/App.h"
#include "bench/Ratio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/pipeline/RenderPipeline.h"
#include "engine/platform/Application.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Screen.h"
#include "engine/render/SoftwareDevice.h"
#include "game/grass/GrassBlades.h"

namespace {

GrassBladeSettings Million() {
    GrassBladeSettings s;
    s.width = 1000;
    s.length = 1000;
    s.bladesPerUnitSide = 1;
    return s;
}

// Builds into the same arrays every time, as a rebuilt field would. Arg: threads (0: the
// builder's own choice).
void BM_GenerateMillionBlades(benchmark::State& state) {
    Engine::Random::InitState(1);
    const auto threads = static_cast<unsigned>(state.range(0));
    GrassBlades blades;
    BuildGrassBlades(Million(), blades, threads);
    for (auto _ : state) {
        BuildGrassBlades(Million(), blades, threads);
        benchmark::DoNotOptimize(blades.vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_GenerateMillionBlades)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemsetMillionBlades(benchmark::State& state) {
    GrassBlades blades;
    blades.vertices.resize(4000000);
    blades.indices.resize(6000000);
    int fill = 0;
    for (auto _ : state) {
        std::memset(blades.vertices.data(), ++fill & 0xff, blades.vertices.size() * sizeof(Engine::Vector3));
        std::memset(blades.indices.data(), fill & 0xff, blades.indices.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(blades.vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_MemsetMillionBlades)->Unit(benchmark::kMillisecond)->UseRealTime();

// The headless run's set-up: the software device draws the mask, not the screen.
std::unique_ptr<Engine::Runtime> HeadlessRuntime() {
    Engine::Log::SetConsoleEnabled(false);
    Engine::Application::SetHeadless(true);
    Engine::Random::InitState(1);
    auto device = std::make_shared<Engine::SoftwareDevice>();
    device->SetDrawToScreen(false);
    Engine::GraphicsDevice::SetCurrent(device);
    Engine::Screen::SetSize(540, 960);
    auto runtime = std::make_unique<Engine::Runtime>();
    runtime->SetRenderPipeline(std::make_shared<Engine::RenderPipeline>(device));
    return runtime;
}

void GameSceneFrame(benchmark::State& state) {
    App::RegisterScenes();
    auto runtime = HeadlessRuntime();
    runtime->LoadScene(0);
    for (int i = 0; i < 10; ++i) runtime->Tick(1.0f / 60);  // blades built, mask laid down
    for (auto _ : state) runtime->Tick(1.0f / 60);
}
BENCHMARK(GameSceneFrame)->Unit(benchmark::kMicrosecond);

void EmptyFrame(benchmark::State& state) {
    auto runtime = HeadlessRuntime();
    runtime->LoadScene([](Engine::Scene&) {}, "Empty");
    for (auto _ : state) runtime->Tick(1.0f / 60);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return Bench::RunWithRatios(argc, argv, [](const Bench::Medians& m) {
        return std::vector<Bench::Ratio>{
            {"grass_mesh/memset",
             m.At("BM_GenerateMillionBlades/0/real_time") / m.At("BM_MemsetMillionBlades/real_time"), 2.0}};
    });
}
