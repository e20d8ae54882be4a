// Easing curves against their peers: Easing/<curve>/{ours,table,glm,tweeny}/{single,batch} is the
// time for 4,096 evaluations over progress values in 0..1 (per_eval: one of them). "ours/single"
// names the curve directly, one value at a time; "ours/batch" hands the 4,096 values to
// EasingUtility::Evaluate (the toolkit's batch call, built to vectorise); the peers' batch rows
// are a plain loop the compiler may vectorise. "table" goes through Evaluate01 (one indirect
// call and a range check).
// Ours maps the curve onto start..end; GLM's functions give the unit curve alone, so GLM's row
// maps it the same way, start + (end - start) * glm::f(t) with the same 0 and 1, and does the
// same work. GLM's linear curve is the identity, so Linear's peer there is a lerp (glm::mix).
// The goal, per curve where GLM has it, is ours <= glm over the batch: the row
// Easing/<curve>/ours_vs_glm/batch runs the two batches in turns and times each (a slow spell
// of a shared machine then slows both alike); the binary ends with the worst and the geometric
// mean of the medians of those ratios, and reports the same from the separate rows beside
// them. This file is built with the flags of
// the toolkit's batch (no floating-point traps, no errno), so the peers' loops may use what
// ours may.

#include <benchmark/benchmark.h>

#include <tweeny.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <glm/gtx/easing.hpp>

#include "bench/Ratio.h"
#include "engine/core/Log.h"
#include "toolkit/utilities/EasingUtility.h"

namespace {

using Orlemby::Utilities::Ease;
using Orlemby::Utilities::EasingUtility;
using tweeny::easing;

constexpr int kValues = 4096;
// The range every row maps its curve onto.
constexpr float kStart = 0.0f;
constexpr float kEnd = 1.0f;
// Each row runs for at least this long per repetition (it appears in the row's name): 250 rows
// at the default half second would take ten minutes.
constexpr double kMinSeconds = 0.05;
constexpr const char* kMinTime = "/min_time:0.050";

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

// The batch through EasingUtility::Evaluate, as a caller with many values would ask for it.
void RunBatchCall(benchmark::State& state, Ease ease) {
    const std::vector<float>& in = Progress();
    std::vector<float> out(in.size());
    for (auto _ : state) {
        EasingUtility::Evaluate(ease, kStart, kEnd, in, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["per_eval"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kValues,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Ours and GLM's batch in turns, each timed on its own within every iteration, so that a busy
// spell of a shared machine (which can halve the speed of a whole repetition) slows both sides
// of the pair alike. The counter ours_over_glm is the ratio of the two times in a repetition;
// the goal is the median of it. Each half does the work of the row ours/batch or glm/batch,
// kTurns times between two readings of the clock (which costs about 25 ns here), into the same
// output (two outputs and the input would fill the first-level cache).
constexpr int kTurns = 8;

template <class F>
void RunPair(benchmark::State& state, Ease ease, F glm) {
    using Clock = std::chrono::steady_clock;
    const std::vector<float>& in = Progress();
    std::vector<float> out(in.size());
    Clock::duration oursTime{}, theirTime{};
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        for (int turn = 0; turn < kTurns; ++turn) {
            EasingUtility::Evaluate(ease, kStart, kEnd, in, out);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
        const Clock::time_point t1 = Clock::now();
        for (int turn = 0; turn < kTurns; ++turn) {
            for (size_t i = 0; i < in.size(); ++i) out[i] = glm(in[i]);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
        const Clock::time_point t2 = Clock::now();
        oursTime += t1 - t0;
        theirTime += t2 - t1;
    }
    state.counters["ours_over_glm"] =
        std::chrono::duration<double>(oursTime).count() / std::chrono::duration<double>(theirTime).count();
}

// Ours (given its Ease) runs its batch through Evaluate; the peers run theirs as a plain loop.
template <class F>
void AddCurve(const std::string& curve, const char* who, F f, int ease = -1) {
    for (bool batch : {false, true}) {
        const std::string name = "Easing/" + curve + "/" + who + (batch ? "/batch" : "/single");
        if (batch && ease >= 0)
            benchmark::RegisterBenchmark(name.c_str(), [ease](benchmark::State& state) {
                RunBatchCall(state, static_cast<Ease>(ease));
            })->MinTime(kMinSeconds);
        else
            benchmark::RegisterBenchmark(name.c_str(), [f, batch](benchmark::State& state) {
                RunCurve(state, f, batch);
            })->MinTime(kMinSeconds);
    }
}

template <class F>
void AddPair(const std::string& curve, Ease ease, F glm) {
    const std::string name = "Easing/" + curve + "/ours_vs_glm/batch";
    benchmark::RegisterBenchmark(name.c_str(), [ease, glm](benchmark::State& state) {
        RunPair(state, ease, glm);
    })->MinTime(kMinSeconds);
}

std::vector<std::string>& CurvesWithGlm() {
    static std::vector<std::string> names;
    return names;
}

// One curve and its peers, each mapped onto kStart..kEnd.
#define CURVE_WITH(OURS, GLM_CALL, TWEENY_FN)                                                          \
    CurvesWithGlm().push_back(#OURS);                                                                  \
    AddCurve(                                                                                          \
        #OURS, "ours", [](float t) { return EasingUtility::OURS(kStart, kEnd, t); }, int(Ease::OURS)); \
    AddCurve(#OURS, "table", [](float t) { return EasingUtility::Evaluate01(Ease::OURS, t); });        \
    AddCurve(#OURS, "glm", [](float t) { return GLM_CALL; });                                          \
    AddPair(#OURS, Ease::OURS, [](float t) { return GLM_CALL; });                                      \
    AddCurve(#OURS, "tweeny", [](float t) { return easing::TWEENY_FN.run(t, kStart, kEnd); })
#define CURVE(OURS, GLM_FN, TWEENY_FN) CURVE_WITH(OURS, kStart + (kEnd - kStart) * glm::GLM_FN(t), TWEENY_FN)

void RegisterCurves() {
    CURVE_WITH(Linear, glm::mix(kStart, kEnd, t), linear);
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
    AddCurve(
        "Spring", "ours", [](float t) { return EasingUtility::Spring(kStart, kEnd, t); }, int(Ease::Spring));
    AddCurve("Spring", "table", [](float t) { return EasingUtility::Evaluate01(Ease::Spring, t); });
}
}  // namespace

int main(int argc, char** argv) {
    Engine::Log::SetConsoleEnabled(false);
    RegisterCurves();
    return Bench::RunWithRatios(
        argc, argv,
        [](const Bench::Medians& m) {
            struct Summary {
                double worst = 0;
                std::string worstCurve;
                std::vector<double> ratios;
                void Add(const std::string& curve, double r) {
                    ratios.push_back(r);
                    if (r > worst) worst = r, worstCurve = curve;
                }
            };
            // The goal: per curve, the median of ours' time over GLM's timed in turns.
            Summary paired;
            for (const std::string& curve : CurvesWithGlm())
                paired.Add(curve,
                           m.Counter("Easing/" + curve + "/ours_vs_glm/batch" + kMinTime, "ours_over_glm"));
            // Beside it, the same from the medians of the separate rows, and one value at a time
            // (both reported, no goal; a run filtered to some rows skips what it lacks).
            for (const char* mode : {"batch", "single"}) {
                Summary rows;
                const std::string suffix = std::string("/") + mode + kMinTime;
                for (const std::string& curve : CurvesWithGlm()) {
                    const std::string row = "Easing/" + curve + "/";
                    if (!m.Has(row + "ours" + suffix) || !m.Has(row + "glm" + suffix)) continue;
                    rows.Add(curve, m.At(row + "ours" + suffix) / m.At(row + "glm" + suffix));
                }
                if (!rows.ratios.empty())
                    std::printf(
                        "easing/glm from the separate %s rows (reported, no goal): worst %.3f (%s), "
                        "geo-mean %.3f\n",
                        mode, rows.worst, rows.worstCurve.c_str(), Bench::GeoMean(rows.ratios));
            }
            std::printf("easing/glm worst curve (batch, timed in turns): %s\n", paired.worstCurve.c_str());
            return std::vector<Bench::Ratio>{{"easing/glm (worst)", paired.worst, 1.0},
                                             {"easing/glm (geo-mean)", Bench::GeoMean(paired.ratios), 0.7}};
        },
        5, Bench::Order::Shuffled);
}
