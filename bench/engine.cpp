// One frame of 1,000 components that each have a Frame hook, against the floor of a plain loop
// of 1,000 virtual calls doing the same work (over small objects, and over objects the size of a
// component). The difference is the engine's per-frame overhead.

#include <benchmark/benchmark.h>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace {

constexpr int kCount = 1000;

class Counter final : public Engine::Component {
public:
    friend struct Padded;
    static inline uint64_t total = 0;

protected:
    void Frame() override { total += ++_frames; }

private:
    uint64_t _frames = 0;
};

void EngineFrame(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::RuntimeSettings settings;
    settings.fixedDeltaTime = 1e6f;  // no physics steps: this measures the frame hooks only
    Engine::Runtime runtime(settings);
    runtime.LoadScene([](Engine::Scene& scene) {
        for (int i = 0; i < kCount; ++i) scene.CreateObject("C").AddComponent<Counter>();
    });
    runtime.Tick(1.0f / 60);  // FirstFrame, and the unused hooks drop out of their lists
    for (auto _ : state) {
        runtime.Tick(1.0f / 60);
        benchmark::DoNotOptimize(Counter::total);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(EngineFrame);

struct Base {
    virtual ~Base() = default;
    virtual void Frame() = 0;
};
struct Plain final : Base {
    static inline uint64_t total = 0;
    uint64_t frames = 0;
    void Frame() override { total += ++frames; }
};

void PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Base>> objects;
    for (int i = 0; i < kCount; ++i) objects.push_back(std::make_unique<Plain>());
    for (auto _ : state) {
        for (auto& o : objects) o->Frame();
        benchmark::DoNotOptimize(Plain::total);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(PlainVirtualLoop);

// The same loop over objects as large as the component above, so that both walk the same
// amount of memory: what remains between this and EngineFrame is the engine's own work.
struct Padded final : Base {
    static inline uint64_t total = 0;
    uint64_t frames = 0;
    std::byte padding[sizeof(Counter) - sizeof(Base) - sizeof(uint64_t)];
    void Frame() override { total += ++frames; }
};

void PlainVirtualLoopComponentSized(benchmark::State& state) {
    std::vector<std::unique_ptr<Base>> objects;
    for (int i = 0; i < kCount; ++i) objects.push_back(std::make_unique<Padded>());
    for (auto _ : state) {
        for (auto& o : objects) o->Frame();
        benchmark::DoNotOptimize(Padded::total);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(PlainVirtualLoopComponentSized);

}  // namespace

BENCHMARK_MAIN();
