#include "toolkit/utilities/EasingUtility.h"

#include <bit>
#include <cstdint>
#include <stdexcept>
#if defined(__SSE2__)
#include <emmintrin.h>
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

using Batch = void (*)(float, float, const float*, float*, size_t);

constinit const std::array<Batch, EaseCount> kBatches{
    &Loop<&E::Linear>,         &Loop<&E::Spring>,           &Loop<&E::EaseInQuad>,
    &Loop<&E::EaseOutQuad>,    &Loop<&E::EaseInOutQuad>,    &Loop<&E::EaseInCubic>,
    &Loop<&E::EaseOutCubic>,   &Loop<&E::EaseInOutCubic>,   &Loop<&E::EaseInQuart>,
    &Loop<&E::EaseOutQuart>,   &Loop<&E::EaseInOutQuart>,   &Loop<&E::EaseInQuint>,
    &Loop<&E::EaseOutQuint>,   &Loop<&E::EaseInOutQuint>,   &Loop<&E::EaseInSine>,
    &Loop<&E::EaseOutSine>,    &Loop<&E::EaseInOutSine>,    &Loop<&E::EaseInExpo>,
    &Loop<&E::EaseOutExpo>,    &Loop<&E::EaseInOutExpo>,    &Loop<&E::EaseInCirc>,
    &Loop<&E::EaseOutCirc>,    &Loop<&E::EaseInOutCirc>,    &Loop<&E::EaseInBounce>,
    &Loop<&E::EaseOutBounce>,  &Loop<&E::EaseInOutBounce>,  &Loop<&E::EaseInBack>,
    &Loop<&E::EaseOutBack>,    &Loop<&E::EaseInOutBack>,    &Loop<&E::EaseInElastic>,
    &Loop<&E::EaseOutElastic>, &Loop<&E::EaseInOutElastic>,
};

}  // namespace

void EasingUtility::Evaluate(Ease ease, float start, float end, std::span<const float> values,
                             std::span<float> out) {
    const auto index = static_cast<int32_t>(ease);
    if (index < 0 || index >= EaseCount)
        throw std::out_of_range("Index was outside the bounds of the array.");
    if (values.size() != out.size())
        throw std::invalid_argument("EasingUtility::Evaluate: values and out differ in size.");
    kBatches[static_cast<size_t>(index)](start, end, values.data(), out.data(), values.size());
}

}  // namespace Orlemby::Utilities
