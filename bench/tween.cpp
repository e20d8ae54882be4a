// Tweens against their peer: Tween/{ours,ours_looping,tweeny} is one frame of 1,024 two-segment
// float tweens, each with one listener; finished tweens are restarted so every frame does the
// same work.

#include <benchmark/benchmark.h>

#include <tweeny.h>

#include "engine/core/Log.h"
#include "toolkit/interpolation/Tween.h"

namespace {

using Orlemby::Interpolation::Tween;
using Orlemby::Utilities::Ease;
using tweeny::easing;

constexpr int kTweens = 1024;
constexpr float kFrame = 1.0f / 60.0f;

// Up for a second, down for a second, eased; the tweens start spread over the two seconds.
void TweenOurs(benchmark::State& state, bool looping) {
    // Declared before the tweens, since every listener keeps a reference to it and must not
    // outlive it.
    float sink = 0;
    std::vector<Tween<float>> tweens;
    tweens.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        auto& tween = tweens.emplace_back(Tween<>::Float());
        tween[0].SetFrom(0).SetTo(1).SetDuration(1).SetEase(Ease::EaseInOutQuad);
        tween[1].SetFrom(1).SetTo(0).SetDuration(1).SetEase(Ease::EaseInOutQuad);
        tween.SetLoop(looping);
        tween.OnUpdate().Add([&sink](float v) { sink += v; });
        // Start times step by one frame and wrap after 120: tween 0 starts at 0 s, tween 119 at
        // about 1.98 s and tween 120 at 0 s again. Each measured frame therefore mixes both
        // segments and many points of the easing curve.
        tween.SetSecondsPassed(static_cast<float>(i % 120) * kFrame);
        tween.Play();
    }
    for (auto _ : state) {
        for (auto& tween : tweens) {
            tween.Update(kFrame);
            // Without this a finished tween would stay stopped, and later frames would measure
            // less work.
            if (!tween.IsPlaying()) tween.Play();
        }
        // Makes the summed values count as used, so the compiler can't drop the listeners'
        // additions.
        benchmark::DoNotOptimize(sink);
    }
    // Inverting the rate gives seconds per tween update: 1,024 updates in 10.24 microseconds read
    // as 10 ns.
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void TweenPeer(benchmark::State& state) {
    float sink = 0;
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        auto tween = tweeny::from(0.0f)
                         .to(1.0f)
                         .during(1000)
                         .via(easing::quadraticInOut)
                         .to(0.0f)
                         .during(1000)
                         .via(easing::quadraticInOut);
        // Returning false keeps the listener attached; tweeny removes a callback that returns
        // true.
        tween.onStep([&sink](float v) {
            sink += v;
            return false;
        });
        // Durations here are whole milliseconds, so the same spread becomes 0 to 1983 ms. The
        // integer cast picks the overload taking time, where a float would mean progress from 0 to
        // 1.
        tween.seek(static_cast<int32_t>((i % 120) * 1000 / 60));
        tweens.push_back(std::move(tween));
    }
    for (auto _ : state) {
        for (auto& tween : tweens) {
            // Integer division makes the step 16 ms, so the 2000 ms path takes 125 steps.
            tween.step(static_cast<int32_t>(1000 / 60));
            if (tween.progress() >= 1.0f) tween.seek(0);
        }
        benchmark::DoNotOptimize(sink);
    }
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void RegisterTweens() {
    benchmark::RegisterBenchmark("Tween/ours", [](benchmark::State& s) { TweenOurs(s, false); });
    benchmark::RegisterBenchmark("Tween/ours_looping", [](benchmark::State& s) { TweenOurs(s, true); });
    benchmark::RegisterBenchmark("Tween/tweeny", TweenPeer);
}
}  // namespace

int main(int argc, char** argv) {
    Engine::Log::SetConsoleEnabled(false);
    RegisterTweens();
    // Initialize removes the flags it recognises from argv, so whatever remains can be reported as
    // an error before anything runs.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
