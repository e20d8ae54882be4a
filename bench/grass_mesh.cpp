// Building the blade field against its floor: writing the same bytes with memset.
#include <benchmark/benchmark.h>

#include <cstring>

#include "engine/core/Random.h"
#include "game/grass/GrassBlades.h"

namespace {

GrassBladeSettings Million() {
    GrassBladeSettings s;
    s.width = 1000;
    s.length = 1000;
    s.bladesPerUnitSide = 1;
    return s;
}

void BM_GenerateMillionBlades(benchmark::State& state) {
    Engine::Random::InitState(1);
    GrassBlades blades;
    for (auto _ : state) {
        BuildGrassBlades(Million(), blades);
        benchmark::DoNotOptimize(blades.vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_GenerateMillionBlades)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_MemsetMillionBlades)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
