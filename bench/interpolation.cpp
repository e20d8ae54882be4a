// Easing and tweens against their peers, in one binary:
//   Easing/<curve>/{ours,table,glm,tweeny}/{single,batch}: time per evaluation over 4,096
//     progress values in 0..1. "ours" names the curve directly, "table" goes through Evaluate01
//     (one indirect call and a range check).
//   Tween/{ours,ours_looping,tweeny}: one frame of 1,024 two-segment float tweens, each with
//     one listener; finished tweens are restarted so every frame does the same work.
// Compare "ours" with "glm" (and "tweeny") per curve: the goal is ours <= glm.

#include <benchmark/benchmark.h>

#include <tweeny.h>
#include <string>
#include <vector>

#include <glm/gtx/easing.hpp>

#include "engine/core/Log.h"
#include "toolkit/interpolation/Tween.h"
#include "toolkit/utilities/EasingUtility.h"

namespace {

using Orlemby::Interpolation::Tween;
using Orlemby::Utilities::Ease;
using Orlemby::Utilities::EasingUtility;
using tweeny::easing;

constexpr int kValues = 4096;

// Built on the first call and then shared, so the curves and their peers all read the same inputs
// and the fill stays outside the timed loops. Dividing by kValues - 1 puts both ends in the set:
// index 0 gives 0, index 4095 gives exactly 1.
const std::vector<float>& Progress() {
    static const std::vector<float> values = [] {
        std::vector<float> v(kValues);
        // The cast comes before the division; in integers every value but the last would be 0.
        for (int i = 0; i < kValues; ++i) v[i] = static_cast<float>(i) / (kValues - 1);
        return v;
    }();
    return values;
}

// "single": one evaluation at a time, as a tween asks for it each frame (no vectorising).
// "batch": a plain loop over the values that the compiler may vectorise.
template <class F>
void RunCurve(benchmark::State& state, F f, bool batch) {
    const std::vector<float>& in = Progress();
    // Allocated once, before the timed loop, so that batch runs measure evaluation and stores but
    // no allocation.
    std::vector<float> out(in.size());
    for (auto _ : state) {
        if (batch) {
            for (size_t i = 0; i < in.size(); ++i) out[i] = f(in[i]);
            // Passing the pointer out and then clobbering memory makes the stores count as
            // observed; without the pair the compiler could drop the whole loop.
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        } else {
            for (float t : in) {
                float v = f(t);
                // Each result has to exist on its own before the next evaluation, which is what
                // keeps this loop scalar.
                benchmark::DoNotOptimize(v);
            }
        }
    }
    // kIsRate divides the evaluation count by the elapsed time and kInvert turns that into seconds
    // per evaluation: 1,000 iterations make 4,096,000 evaluations, so 8.192 ms reads as 2 ns.
    state.counters["per_eval"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kValues,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <class F>
void AddCurve(const std::string& curve, const char* who, F f) {
    for (bool batch : {false, true}) {
        const std::string name = "Easing/" + curve + "/" + who + (batch ? "/batch" : "/single");
        // The closure takes f and batch by value because it runs from RunSpecifiedBenchmarks, long
        // after this call and its loop variable are gone.
        benchmark::RegisterBenchmark(name.c_str(),
                                     [f, batch](benchmark::State& state) { RunCurve(state, f, batch); });
    }
}

// One curve and its peers; the peers' functions run from 0 to 1, so ours is asked for 0..1 too.
#define CURVE(OURS, GLM_FN, TWEENY_FN)                                                          \
    AddCurve(#OURS, "ours", [](float t) { return EasingUtility::OURS(0.0f, 1.0f, t); });        \
    AddCurve(#OURS, "table", [](float t) { return EasingUtility::Evaluate01(Ease::OURS, t); }); \
    AddCurve(#OURS, "glm", [](float t) { return glm::GLM_FN(t); });                             \
    AddCurve(#OURS, "tweeny", [](float t) { return easing::TWEENY_FN.run(t, 0.0f, 1.0f); })

// CURVE uses its first argument as the EasingUtility function, the Ease enumerator and the name in
// the report, so all three must be spelled alike. It expands to four statements, so it can't be
// the body of an unbraced if or loop.
void RegisterCurves() {
    CURVE(Linear, linearInterpolation, linear);
    CURVE(EaseInQuad, quadraticEaseIn, quadraticIn);
    CURVE(EaseOutQuad, quadraticEaseOut, quadraticOut);
    CURVE(EaseInOutQuad, quadraticEaseInOut, quadraticInOut);
    CURVE(EaseInCubic, cubicEaseIn, cubicIn);
    CURVE(EaseOutCubic, cubicEaseOut, cubicOut);
    CURVE(EaseInOutCubic, cubicEaseInOut, cubicInOut);
    CURVE(EaseInQuart, quarticEaseIn, quarticIn);
    CURVE(EaseOutQuart, quarticEaseOut, quarticOut);
    CURVE(EaseInOutQuart, quarticEaseInOut, quarticInOut);
    CURVE(EaseInQuint, quinticEaseIn, quinticIn);
    CURVE(EaseOutQuint, quinticEaseOut, quinticOut);
    CURVE(EaseInOutQuint, quinticEaseInOut, quinticInOut);
    CURVE(EaseInSine, sineEaseIn, sinusoidalIn);
    CURVE(EaseOutSine, sineEaseOut, sinusoidalOut);
    CURVE(EaseInOutSine, sineEaseInOut, sinusoidalInOut);
    CURVE(EaseInExpo, exponentialEaseIn, exponentialIn);
    CURVE(EaseOutExpo, exponentialEaseOut, exponentialOut);
    CURVE(EaseInOutExpo, exponentialEaseInOut, exponentialInOut);
    CURVE(EaseInCirc, circularEaseIn, circularIn);
    CURVE(EaseOutCirc, circularEaseOut, circularOut);
    CURVE(EaseInOutCirc, circularEaseInOut, circularInOut);
    CURVE(EaseInBounce, bounceEaseIn, bounceIn);
    CURVE(EaseOutBounce, bounceEaseOut, bounceOut);
    CURVE(EaseInOutBounce, bounceEaseInOut, bounceInOut);
    CURVE(EaseInBack, backEaseIn, backIn);
    CURVE(EaseOutBack, backEaseOut, backOut);
    CURVE(EaseInOutBack, backEaseInOut, backInOut);
    CURVE(EaseInElastic, elasticEaseIn, elasticIn);
    CURVE(EaseOutElastic, elasticEaseOut, elasticOut);
    CURVE(EaseInOutElastic, elasticEaseInOut, elasticInOut);
    // No peer has the spring curve.
    AddCurve("Spring", "ours", [](float t) { return EasingUtility::Spring(0.0f, 1.0f, t); });
    AddCurve("Spring", "table", [](float t) { return EasingUtility::Evaluate01(Ease::Spring, t); });
}

constexpr int kTweens = 1024;
constexpr float kFrame = 1.0f / 60.0f;

// Up for a second, down for a second, eased; the tweens start spread over the two seconds.
void TweenOurs(benchmark::State& state, bool looping) {
    // Declared before the tweens, whose listeners hold a reference to it, so it is destroyed after
    // them.
    float sink = 0;
    std::vector<Tween<float>> tweens;
    // Keeps the vector from growing, and so from moving tweens that are already set up and
    // playing.
    tweens.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        auto& tween = tweens.emplace_back(Tween<>::Float());
        tween[0].SetFrom(0).SetTo(1).SetDuration(1).SetEase(Ease::EaseInOutQuad);
        tween[1].SetFrom(1).SetTo(0).SetDuration(1).SetEase(Ease::EaseInOutQuad);
        tween.SetLoop(looping);
        tween.OnUpdate().Add([&sink](float v) { sink += v; });
        // Start offsets repeat every 120 tweens: i = 0 starts at 0 s, i = 60 at 1 s where the way
        // down begins, i = 119 at about 1.98 s. Each frame therefore mixes both segments and
        // different parts of the curve.
        tween.SetSecondsPassed(static_cast<float>(i % 120) * kFrame);
        tween.Play();
    }
    for (auto _ : state) {
        for (auto& tween : tweens) {
            tween.Update(kFrame);
            // Checked in the looping variant too, so both rows carry the cost of the test.
            if (!tween.IsPlaying()) tween.Play();
        }
        benchmark::DoNotOptimize(sink);
    }
    // Seconds per tween per frame, by the same inverted rate as per_eval: each iteration counts as
    // 1,024 updates.
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The tweeny counterpart of TweenOurs, with the same two eased one-second segments, but timed in
// whole milliseconds.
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
        tween.onStep([&sink](float v) {
            sink += v;
            // Returning false keeps the listener attached; tweeny removes one that returns true.
            return false;
        });
        // Multiplying before dividing keeps the offsets spread in integer arithmetic: i = 1 gives
        // 16 ms, i = 60 gives 1000, i = 119 gives 1983. The int32_t type picks the overload that
        // takes a time; a float would be read as a progress fraction.
        tween.seek(static_cast<int32_t>((i % 120) * 1000 / 60));
        tweens.push_back(std::move(tween));
    }
    for (auto _ : state) {
        for (auto& tween : tweens) {
            // Integer division makes this 16 ms, so a tween started from 0 covers its 2,000 ms in
            // 125 steps.
            tween.step(static_cast<int32_t>(1000 / 60));
            // A finished tween would stay at its end, so it is sent back to 0 to keep the work per
            // frame steady.
            if (tween.progress() >= 1.0f) tween.seek(0);
        }
        benchmark::DoNotOptimize(sink);
    }
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The lambdas bind the looping flag, since a registered benchmark receives only the state.
void RegisterTweens() {
    benchmark::RegisterBenchmark("Tween/ours", [](benchmark::State& s) { TweenOurs(s, false); });
    benchmark::RegisterBenchmark("Tween/ours_looping", [](benchmark::State& s) { TweenOurs(s, true); });
    benchmark::RegisterBenchmark("Tween/tweeny", TweenPeer);
}

}  // namespace

// Curves and tweens are registered by hand at run time, so both calls must come before
// RunSpecifiedBenchmarks, which sees only what is registered by then.
int main(int argc, char** argv) {
    Engine::Log::SetConsoleEnabled(false);
    RegisterCurves();
    RegisterTweens();
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows from argv; anything left over is reported and ends
    // the program with 1 before a benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
