#include "toolkit/utilities/EasingUtility.h"

#include <bit>
#include <cstdint>
#include <stdexcept>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ORLEMBY_EASING_AVX2 1
#endif

namespace Orlemby::Utilities {

using E = EasingUtility;

// Constant-initialised, so it is complete before any caller can reach it.
constinit const std::array<EasingUtility::Function, EaseCount> EasingUtility::m_functions{
    &E::Linear,          &E::Spring,           &E::EaseInQuad,     &E::EaseOutQuad,    &E::EaseInOutQuad,
    &E::EaseInCubic,     &E::EaseOutCubic,     &E::EaseInOutCubic, &E::EaseInQuart,    &E::EaseOutQuart,
    &E::EaseInOutQuart,  &E::EaseInQuint,      &E::EaseOutQuint,   &E::EaseInOutQuint, &E::EaseInSine,
    &E::EaseOutSine,     &E::EaseInOutSine,    &E::EaseInExpo,     &E::EaseOutExpo,    &E::EaseInOutExpo,
    &E::EaseInCirc,      &E::EaseOutCirc,      &E::EaseInOutCirc,  &E::EaseInBounce,   &E::EaseOutBounce,
    &E::EaseInOutBounce, &E::EaseInBack,       &E::EaseOutBack,    &E::EaseInOutBack,  &E::EaseInElastic,
    &E::EaseOutElastic,  &E::EaseInOutElastic,
};

EasingUtility::Function EasingUtility::Get(Ease ease) {
    const auto index = static_cast<int32_t>(ease);
    if (index < 0 || index >= EaseCount)
        throw std::out_of_range("Index was outside the bounds of the array.");
    return m_functions[static_cast<size_t>(index)];
}

float EasingUtility::Evaluate01(Ease ease, float t) {
    return Get(ease)(0.0f, 1.0f, t);
}

namespace {

// This file is built without floating-point traps and errno (see the toolkit's CMakeLists), so
// the compiler may work out both sides of a curve's branch and pick one, and take square roots
// in vector registers: the same values, several at a time.
template <EasingUtility::Function F>
void Loop(float start, float end, const float* values, float* out, size_t count) {
    // From 0 to 1, the most common call, with the ends as constants: the same expressions on
    // the same numbers (a start of -0 is not 0 here), which the compiler can simplify.
    if (std::bit_cast<uint32_t>(start) == 0u && end == 1.0f) {
        for (size_t i = 0; i < count; ++i) out[i] = F(0.0f, 1.0f, values[i]);
        return;
    }
    for (size_t i = 0; i < count; ++i) out[i] = F(start, end, values[i]);
}

#if defined(__SSE2__)
// Linear's clamp as the processor's own min and max, four values at a time: maxps(0, v) is
// 0 > v ? 0 : v and minps(1, low) is 1 < low ? 1 : low, each giving the second operand for
// not-a-number, which are exactly Clamp01's two picks.
template <>
void Loop<&E::Linear>(float start, float end, const float* values, float* out, size_t count) {
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    const __m128 from = _mm_set1_ps(start), span = _mm_set1_ps(end - start);
    auto clamp = [&](size_t i) { return _mm_min_ps(one, _mm_max_ps(zero, _mm_loadu_ps(values + i))); };
    size_t i = 0;
    if (end - start == 1.0f) {
        // A span of 1 scales nothing (1 × x is x for every float); the start is still added.
        for (; i + 8 <= count; i += 8) {
            _mm_storeu_ps(out + i, _mm_add_ps(from, clamp(i)));
            _mm_storeu_ps(out + i + 4, _mm_add_ps(from, clamp(i + 4)));
        }
    }
    for (; i + 8 <= count; i += 8) {
        _mm_storeu_ps(out + i, _mm_add_ps(from, _mm_mul_ps(span, clamp(i))));
        _mm_storeu_ps(out + i + 4, _mm_add_ps(from, _mm_mul_ps(span, clamp(i + 4))));
    }
    for (; i < count; ++i) out[i] = E::Linear(start, end, values[i]);
}
#endif

#if defined(ORLEMBY_EASING_AVX2)
// The same loops eight values at a time, for processors with AVX2 (chosen at run time). Only
// AVX2 is enabled, not FMA: a multiply and an add stay two roundings, so every value is the
// one the curve gives alone. Square roots, min and max are exact in any register width.
template <EasingUtility::Function F>
[[gnu::target("avx2")]] void LoopAvx2(float start, float end, const float* values, float* out, size_t count) {
    if (std::bit_cast<uint32_t>(start) == 0u && end == 1.0f) {
        for (size_t i = 0; i < count; ++i) out[i] = F(0.0f, 1.0f, values[i]);
        return;
    }
    for (size_t i = 0; i < count; ++i) out[i] = F(start, end, values[i]);
}

// Linear's clamp as in the four-wide loop above (the same operand order, so the same picks for
// not-a-number), eight at a time.
template <>
[[gnu::target("avx2")]] void LoopAvx2<&E::Linear>(float start, float end, const float* values, float* out,
                                                  size_t count) {
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f);
    const __m256 from = _mm256_set1_ps(start), span = _mm256_set1_ps(end - start);
    // (A lambda would not inherit the function's target, hence the spelled-out clamps.)
    size_t i = 0;
    if (end - start == 1.0f) {
        for (; i + 16 <= count; i += 16) {
            const __m256 a = _mm256_min_ps(one, _mm256_max_ps(zero, _mm256_loadu_ps(values + i)));
            const __m256 b = _mm256_min_ps(one, _mm256_max_ps(zero, _mm256_loadu_ps(values + i + 8)));
            _mm256_storeu_ps(out + i, _mm256_add_ps(from, a));
            _mm256_storeu_ps(out + i + 8, _mm256_add_ps(from, b));
        }
    }
    for (; i + 16 <= count; i += 16) {
        const __m256 a = _mm256_min_ps(one, _mm256_max_ps(zero, _mm256_loadu_ps(values + i)));
        const __m256 b = _mm256_min_ps(one, _mm256_max_ps(zero, _mm256_loadu_ps(values + i + 8)));
        _mm256_storeu_ps(out + i, _mm256_add_ps(from, _mm256_mul_ps(span, a)));
        _mm256_storeu_ps(out + i + 8, _mm256_add_ps(from, _mm256_mul_ps(span, b)));
    }
    for (; i < count; ++i) out[i] = E::Linear(start, end, values[i]);
}
#endif

// ---- The sine curves' batch (the tuned path: all of it lies in this section) ----
// What it buys, bench_easing's pair rows (ours over GLM's loop, batch, timed in turns; release
// build, on one core): EaseOutSine 0.77 with it and 1.00 with the plain loop, EaseInSine 0.72
// and 0.92, EaseInOutSine 0.67 and 1.03, so the plain loop takes 1.28 to 1.55 times as long;
// without it easing/glm (worst, goal 1.0) would be 1.03, EaseInOutSine's, instead of 0.86.
// The plain form is the generic Loop above, the curve's scalar call on every value. The
// tests hold both paths to that call, bit for bit: a dense grid of 0..1, the ranges' and
// halves' edges, -0, infinities and not-a-number, and seeded random runs whose lengths cross
// the chunks' edges.
// The exactness argument below is glibc's sinf and cosf (held over every float in 0..1 by the
// check named below); another C library (the browser build's) keeps the plain loop, which is
// the scalar call by construction.
#if defined(__GLIBC__)
// The sine curves' batch. The C library's sinf and cosf cost most of these curves' time, one
// value at a time. Here the sine or cosine of the very float the curve hands them is worked out
// in double precision, several at a time, and rounded to float: the correctly rounded value,
// as the double is within 1e-15 of the true one. The library's value is that too, except where
// the true value lies close to the midpoint between two floats: there it may round the other
// way (glibc 2.36 does so for 0.02 to 0.08 % of the floats in 0..1, all within 0.061 of a float's
// step from a midpoint). So a value whose double lies within 1/16 of a step of a midpoint (one
// in eight, where the wave is not flat) takes the curve's own scalar call, as does any value
// outside +0..1, and every value comes out as the curve gives it alone. A run over every float
// in 0..1 holds that to the bit (app/tools/EasingSineCheck.cpp, run by hand on a new C
// library); a test holds a dense grid of them.
enum class Wave {
    SinQuarter,  // sin(v × π/2): EaseOutSine
    CosQuarter,  // cos(v × π/2): EaseInSine
    CosHalf,     // cos(π × v): EaseInOutSine
};

// π/2 as two doubles whose sum is good to about 1e-33: the argument of cos(x) = sin(π/2 - x)
// keeps its relative precision where x is close to π/2 and the cosine close to 0.
constexpr double HalfPiHigh = 1.5707963267948966;
constexpr double HalfPiLow = 6.123233995736766e-17;

// sin(r) for |r| up to a little over π/2, as r + r^3 × P(r^2): P is the degree-6 polynomial
// nearest to (sin(r) - r) / r^3 there, fitted in 40-digit arithmetic on Chebyshev nodes over
// r^2 in [0, 1.5707965^2]. With these coefficients, rounded to double, and double arithmetic
// the sine is within 1e-15 of its value, relative, everywhere on that range.
[[gnu::always_inline]] inline double SinNear(double r) {
    const double r2 = r * r;
    double p = -7.408054837616442e-13;
    p = p * r2 + 1.605097224061168e-10;
    p = p * r2 - 2.5051972921456606e-08;
    p = p * r2 + 2.755731805568476e-06;
    p = p * r2 - 0.00019841269836469018;
    p = p * r2 + 0.008333333333325933;
    p = p * r2 - 0.1666666666666665;
    return r + (r * r2) * p;
}

// A double rounds to float by its low 29 bits (for results in the normal range, and these are:
// the smaller ones are exact floats already); the midpoint between two floats has them
// 1 followed by 28 zeros. Within this many units of that (1/16 of a float's step), a value is
// left to the library.
constexpr uint64_t LowBits = (uint64_t{1} << 29) - 1;
constexpr uint64_t Midpoint = uint64_t{1} << 28;
constexpr uint64_t NearMidpoint = uint64_t{1} << 25;
constexpr uint32_t One = 0x3f800000u;
static_assert(std::bit_cast<uint32_t>(1.0f) == One);

template <Wave W>
[[gnu::always_inline]] inline void WaveLoop(float start, float end, const float* values, float* out,
                                            size_t count) {
    constexpr EasingUtility::Function Curve =
        W == Wave::SinQuarter ? &E::EaseOutSine
                              : (W == Wave::CosQuarter ? &E::EaseInSine : &E::EaseInOutSine);
    constexpr size_t Chunk = 64;
    float wave[Chunk];
    uint8_t own[Chunk];  // 1: the curve's scalar call gives this value
    const float c = end - start;
    for (size_t base = 0; base < count; base += Chunk) {
        const size_t n = count - base < Chunk ? count - base : Chunk;
        const float* in = values + base;
        for (size_t i = 0; i < n; ++i) {
            const float v = in[i];
            // The curve's own argument, the same float operation as in the curve.
            const double x = W == Wave::CosHalf ? 3.1415927f * v : v * 1.5707964f;
            const double y = SinNear(W == Wave::SinQuarter ? x : (HalfPiHigh - x) + HalfPiLow);
            const uint64_t low = std::bit_cast<uint64_t>(y) & LowBits;
            wave[i] = static_cast<float>(y);
            // The values checked to the bit are +0 to 1: their bit patterns are 0 to that of 1 (-0,
            // the negatives and not-a-number lie above).
            own[i] =
                (low - (Midpoint - NearMidpoint) < 2 * NearMidpoint) | (std::bit_cast<uint32_t>(v) > One);
        }
        float* o = out + base;
        // The curves' own expressions, on the wave's value.
        uint64_t left = 0;
        for (size_t i = 0; i < n; ++i) {
            if constexpr (W == Wave::SinQuarter)
                o[i] = start + c * wave[i];
            else if constexpr (W == Wave::CosQuarter)
                o[i] = start + c - c * wave[i];
            else
                o[i] = start - c * 0.5f * (wave[i] - 1.0f);
            left |= uint64_t{own[i]} << i;
        }
        // The values left to the curve, one branch each.
        for (; left; left &= left - 1) {
            const int i = std::countr_zero(left);
            o[i] = Curve(start, end, in[i]);
        }
    }
}

template <>
void Loop<&E::EaseOutSine>(float start, float end, const float* values, float* out, size_t count) {
    WaveLoop<Wave::SinQuarter>(start, end, values, out, count);
}
template <>
void Loop<&E::EaseInSine>(float start, float end, const float* values, float* out, size_t count) {
    WaveLoop<Wave::CosQuarter>(start, end, values, out, count);
}
template <>
void Loop<&E::EaseInOutSine>(float start, float end, const float* values, float* out, size_t count) {
    WaveLoop<Wave::CosHalf>(start, end, values, out, count);
}
#if defined(ORLEMBY_EASING_AVX2)
// Four doubles at a time.
template <>
[[gnu::target("avx2")]] void LoopAvx2<&E::EaseOutSine>(float start, float end, const float* values,
                                                       float* out, size_t count) {
    WaveLoop<Wave::SinQuarter>(start, end, values, out, count);
}
template <>
[[gnu::target("avx2")]] void LoopAvx2<&E::EaseInSine>(float start, float end, const float* values, float* out,
                                                      size_t count) {
    WaveLoop<Wave::CosQuarter>(start, end, values, out, count);
}
template <>
[[gnu::target("avx2")]] void LoopAvx2<&E::EaseInOutSine>(float start, float end, const float* values,
                                                         float* out, size_t count) {
    WaveLoop<Wave::CosHalf>(start, end, values, out, count);
}
#endif  // ORLEMBY_EASING_AVX2
#endif  // __GLIBC__
// ---- end of the sine curves' batch ----

using Batch = void (*)(float, float, const float*, float*, size_t);

#define ORLEMBY_EASING_BATCHES(LOOP)                                                         \
    {                                                                                        \
        &LOOP<&E::Linear>, &LOOP<&E::Spring>, &LOOP<&E::EaseInQuad>, &LOOP<&E::EaseOutQuad>, \
            &LOOP<&E::EaseInOutQuad>, &LOOP<&E::EaseInCubic>, &LOOP<&E::EaseOutCubic>,       \
            &LOOP<&E::EaseInOutCubic>, &LOOP<&E::EaseInQuart>, &LOOP<&E::EaseOutQuart>,      \
            &LOOP<&E::EaseInOutQuart>, &LOOP<&E::EaseInQuint>, &LOOP<&E::EaseOutQuint>,      \
            &LOOP<&E::EaseInOutQuint>, &LOOP<&E::EaseInSine>, &LOOP<&E::EaseOutSine>,        \
            &LOOP<&E::EaseInOutSine>, &LOOP<&E::EaseInExpo>, &LOOP<&E::EaseOutExpo>,         \
            &LOOP<&E::EaseInOutExpo>, &LOOP<&E::EaseInCirc>, &LOOP<&E::EaseOutCirc>,         \
            &LOOP<&E::EaseInOutCirc>, &LOOP<&E::EaseInBounce>, &LOOP<&E::EaseOutBounce>,     \
            &LOOP<&E::EaseInOutBounce>, &LOOP<&E::EaseInBack>, &LOOP<&E::EaseOutBack>,       \
            &LOOP<&E::EaseInOutBack>, &LOOP<&E::EaseInElastic>, &LOOP<&E::EaseOutElastic>,   \
            &LOOP<&E::EaseInOutElastic>,                                                     \
    }

constinit const std::array<Batch, EaseCount> kBatches ORLEMBY_EASING_BATCHES(Loop);
#if defined(ORLEMBY_EASING_AVX2)
constinit const std::array<Batch, EaseCount> kBatchesAvx2 ORLEMBY_EASING_BATCHES(LoopAvx2);
#endif
#undef ORLEMBY_EASING_BATCHES

// The loops this processor runs best, decided once.
const std::array<Batch, EaseCount>& Batches() {
#if defined(ORLEMBY_EASING_AVX2)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) return kBatchesAvx2;
#endif
    return kBatches;
}

void CheckBatch(Ease ease, std::span<const float> values, std::span<float> out) {
    const auto index = static_cast<int32_t>(ease);
    if (index < 0 || index >= EaseCount)
        throw std::out_of_range("Index was outside the bounds of the array.");
    if (values.size() != out.size())
        throw std::invalid_argument("EasingUtility::Evaluate: values and out differ in size.");
}

}  // namespace

void EasingDetail::EvaluatePortable(Ease ease, float start, float end, std::span<const float> values,
                                    std::span<float> out) {
    CheckBatch(ease, values, out);
    kBatches[static_cast<size_t>(ease)](start, end, values.data(), out.data(), values.size());
}

void EasingUtility::Evaluate(Ease ease, float start, float end, std::span<const float> values,
                             std::span<float> out) {
    CheckBatch(ease, values, out);
    Batches()[static_cast<size_t>(ease)](start, end, values.data(), out.data(), values.size());
}

}  // namespace Orlemby::Utilities
