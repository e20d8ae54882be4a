// Easing curves against their peers: Easing/<curve>/{ours,table,glm,tweeny}/{single,batch} is the
// time per evaluation over 4,096 progress values in 0..1. "ours" names the curve directly,
// "table" goes through Evaluate01 (one indirect call and a range check). Compare "ours" with
// "glm" (and "tweeny") per curve: the goal is ours <= glm.

#include <benchmark/benchmark.h>

#include <tweeny.h>
#include <string>
#include <vector>

#include <glm/gtx/easing.hpp>

#include "engine/core/Log.h"
#include "toolkit/utilities/EasingUtility.h"
namespace {

using Orlemby::Utilities::Ease;
using Orlemby::Utilities::EasingUtility;
using tweeny::easing;

constexpr int kValues = 4096;

const std::vector<float>& Progress() {
    static const std::vector<float> values = [] {
        std::vector<float> v(kValues);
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
    std::vector<float> out(in.size());
    for (auto _ : state) {
        if (batch) {
            for (size_t i = 0; i < in.size(); ++i) out[i] = f(in[i]);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        } else {
            for (float t : in) {
                float v = f(t);
                benchmark::DoNotOptimize(v);
            }
        }
    }
    state.counters["per_eval"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kValues,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <class F>
void AddCurve(const std::string& curve, const char* who, F f) {
    for (bool batch : {false, true}) {
        const std::string name = "Easing/" + curve + "/" + who + (batch ? "/batch" : "/single");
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
}  // namespace

int main(int argc, char** argv) {
    Engine::Log::SetConsoleEnabled(false);
    RegisterCurves();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
