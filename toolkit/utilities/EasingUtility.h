#pragma once
// The easing curves: each maps (start, end, value) to the eased value between start and end,
// for a value that normally runs from 0 to 1. Everything is single precision on purpose: the
// curves' exact values (the exponential ends, the elastic ends) are part of their contract.
// The curves are inline so that callers that name one directly pay no call; Get and
// Evaluate01 go through the table.

#include <array>
#include <cmath>
#include <span>

#include "toolkit/utilities/Ease.h"

namespace Orlemby::Utilities {

class EasingUtility {
public:
    using Function = float (*)(float start, float end, float value);

    // Throws std::out_of_range for a value outside 0..31.
    static Function Get(Ease ease);
    // The curve's shape at t, from 0 to 1; t is not clamped.
    static float Evaluate01(Ease ease, float t);
    // out[i] = the curve (start, end, values[i]) for every i: the same values as one by one, in
    // loops built to run several values at once. Throws std::out_of_range for a value outside
    // 0..31 and std::invalid_argument when the two spans differ in size.
    static void Evaluate(Ease ease, float start, float end, std::span<const float> values,
                         std::span<float> out);

    static float Linear(float start, float end, float value) {
        return start + (end - start) * Clamp01(value);
    }

    static float Spring(float start, float end, float value) {
        const float t = Clamp01(value);
        const float s = (std::sin(Pi * t * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) *
                        (1.0f + 1.2f * (1.0f - t));
        return start + (end - start) * s;
    }

    static float EaseInQuad(float start, float end, float value) {
        return start + (end - start) * value * value;
    }
    static float EaseOutQuad(float start, float end, float value) {
        return start - (end - start) * value * (value - 2.0f);
    }
    static float EaseInOutQuad(float start, float end, float value) {
        const float half = (end - start) * 0.5f;
        const float u = value * 2.0f;
        if (u < 1.0f) return start + half * u * u;
        return start - half * ((u - 1.0f) * (u - 3.0f) - 1.0f);
    }

    static float EaseInCubic(float start, float end, float value) {
        return start + (end - start) * value * value * value;
    }
    static float EaseOutCubic(float start, float end, float value) {
        const float v = value - 1.0f;
        return start + (end - start) * (v * v * v + 1.0f);
    }
    static float EaseInOutCubic(float start, float end, float value) {
        const float half = (end - start) * 0.5f;
        float u = value * 2.0f;
        if (u < 1.0f) return start + half * u * u * u;
        u -= 2.0f;
        return start + half * (u * u * u + 2.0f);
    }

    static float EaseInQuart(float start, float end, float value) {
        return start + (end - start) * value * value * value * value;
    }
    static float EaseOutQuart(float start, float end, float value) {
        const float v = value - 1.0f;
        return start - (end - start) * (v * v * v * v - 1.0f);
    }
    static float EaseInOutQuart(float start, float end, float value) {
        const float half = (end - start) * 0.5f;
        float u = value * 2.0f;
        if (u < 1.0f) return start + half * u * u * u * u;
        u -= 2.0f;
        return start - half * (u * u * u * u - 2.0f);
    }

    static float EaseInQuint(float start, float end, float value) {
        return start + (end - start) * value * value * value * value * value;
    }
    static float EaseOutQuint(float start, float end, float value) {
        const float v = value - 1.0f;
        return start + (end - start) * (v * v * v * v * v + 1.0f);
    }
    static float EaseInOutQuint(float start, float end, float value) {
        const float half = (end - start) * 0.5f;
        float u = value * 2.0f;
        if (u < 1.0f) return start + half * u * u * u * u * u;
        u -= 2.0f;
        return start + half * (u * u * u * u * u + 2.0f);
    }

    static float EaseInSine(float start, float end, float value) {
        const float c = end - start;
        return start + c - c * std::cos(value * HalfPi);
    }
    static float EaseOutSine(float start, float end, float value) {
        return start + (end - start) * std::sin(value * HalfPi);
    }
    static float EaseInOutSine(float start, float end, float value) {
        return start - (end - start) * 0.5f * (std::cos(Pi * value) - 1.0f);
    }

    static float EaseInExpo(float start, float end, float value) {
        return start + (end - start) * std::exp2(10.0f * (value - 1.0f));
    }
    static float EaseOutExpo(float start, float end, float value) {
        return start + (end - start) * (1.0f - std::exp2(-10.0f * value));
    }
    static float EaseInOutExpo(float start, float end, float value) {
        const float half = (end - start) * 0.5f;
        const float u = value * 2.0f;
        const float v = u - 1.0f;
        if (u < 1.0f) return start + half * std::exp2(10.0f * v);
        return start + half * (2.0f - std::exp2(-10.0f * v));
    }

    // Outside their domain these take the root of a negative number and give not-a-number.
    static float EaseInCirc(float start, float end, float value) {
        return start - (end - start) * (std::sqrt(1.0f - value * value) - 1.0f);
    }
    static float EaseOutCirc(float start, float end, float value) {
        const float v = value - 1.0f;
        return start + (end - start) * std::sqrt(1.0f - v * v);
    }
    static float EaseInOutCirc(float start, float end, float value) {
        const float half = (end - start) * 0.5f;
        float u = value * 2.0f;
        if (u < 1.0f) return start - half * (std::sqrt(1.0f - u * u) - 1.0f);
        u -= 2.0f;
        return start + half * (std::sqrt(1.0f - u * u) + 1.0f);
    }

    // Written on the arc directly rather than through EaseOutBounce(0, c, x): the same values
    // (up to the sign of a zero) without the additions of 0 that a compiler may not drop.
    static float EaseInBounce(float start, float end, float value) {
        const float c = end - start;
        return start + c - c * BounceArc(1.0f - value);
    }
    static float EaseOutBounce(float start, float end, float value) {
        return start + (end - start) * BounceArc(value);
    }
    static float EaseInOutBounce(float start, float end, float value) {
        const float c = end - start;
        // One arc for either half (the halves differ in where they read it and what they add).
        const bool firstHalf = value < 0.5f;
        const float arc = BounceArc(firstHalf ? 1.0f - value * 2.0f : value * 2.0f - 1.0f);
        if (firstHalf) return start + 0.5f * (c - c * arc);
        return start + 0.5f * c + 0.5f * (c * arc);
    }

    static float EaseInBack(float start, float end, float value) {
        return start + (end - start) * value * value * (BackSlope * value - BackOvershoot);
    }
    static float EaseOutBack(float start, float end, float value) {
        const float v = value - 1.0f;
        return start + (end - start) * (v * v * (BackSlope * v + BackOvershoot) + 1.0f);
    }
    static float EaseInOutBack(float start, float end, float value) {
        const float half = (end - start) * 0.5f;
        float u = value * 2.0f;
        if (u < 1.0f) return start + half * u * u * (BackInOutSlope * u - BackInOutOvershoot);
        u -= 2.0f;
        return start + half * (u * u * (BackInOutSlope * u + BackInOutOvershoot) + 2.0f);
    }

    // The ends are returned exactly rather than through the formula, which misses them.
    static float EaseInElastic(float start, float end, float value) {
        const float c = end - start;
        if (value == 0.0f) return start;
        if (value == 1.0f) return start + c;
        const float v = value - 1.0f;
        return start - c * std::exp2(10.0f * v) * std::sin((v - ElasticShift) * TwoPi / ElasticPeriod);
    }
    static float EaseOutElastic(float start, float end, float value) {
        const float c = end - start;
        if (value == 0.0f) return start;
        if (value == 1.0f) return start + c;
        return start + c +
               c * std::exp2(-10.0f * value) * std::sin((value - ElasticShift) * TwoPi / ElasticPeriod);
    }
    static float EaseInOutElastic(float start, float end, float value) {
        const float c = end - start;
        if (value == 0.0f) return start;
        const float u = value * 2.0f;
        if (u == 2.0f) return start + c;
        const float v = u - 1.0f;
        const float wave = std::sin((v - ElasticShift) * TwoPi / ElasticPeriod);
        if (u < 1.0f) return start - 0.5f * c * std::exp2(10.0f * v) * wave;
        return start + c + 0.5f * c * std::exp2(-10.0f * v) * wave;
    }

private:
    // Element i is the curve of Ease value i; filled once, in enumeration order.
    static const std::array<Function, EaseCount> m_functions;

    static constexpr float Pi = 3.1415927f;
    static constexpr float HalfPi = 1.5707964f;
    static constexpr float TwoPi = 6.2831855f;
    static constexpr float BackOvershoot = 1.70158f;
    // 1.70158 × 1.525, rounded to single precision.
    static constexpr float BackInOutOvershoot = 2.5949094f;
    static constexpr float BackSlope = 2.70158f;         // the overshoot plus one
    static constexpr float BackInOutSlope = 3.5949094f;  // the in-out overshoot plus one
    static constexpr float ElasticPeriod = 0.3f;
    static constexpr float ElasticShift = 0.075f;  // a quarter period
    static constexpr float BounceFactor = 7.5625f;
    // The curve has always compared t with 2.5/2.75 in double precision, which decides the arc
    // for the floats just below it. The same test in single precision: the smallest float not
    // below that double (it rounds up to a float), as no float lies between the two.
    static constexpr float ThirdArcEnd = static_cast<float>(2.5 / 2.75);
    static_assert(static_cast<double>(ThirdArcEnd) >= 2.5 / 2.75);

    static float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

    static float BounceArc(float t) {
        if (t < 1.0f / 2.75f) return BounceFactor * t * t;
        if (t < 2.0f / 2.75f) {
            t -= 1.5f / 2.75f;
            return BounceFactor * t * t + 0.75f;
        }
        if (t < ThirdArcEnd) {
            t -= 2.25f / 2.75f;
            return BounceFactor * t * t + 0.9375f;
        }
        t -= 2.625f / 2.75f;
        return BounceFactor * t * t + 0.984375f;
    }
};

// The batch call on the loops every processor runs, whatever wider registers this one has:
// EasingUtility::Evaluate's other path, for tests that hold both to the curves' values.
namespace EasingDetail {
void EvaluatePortable(Ease ease, float start, float end, std::span<const float> values, std::span<float> out);
}  // namespace EasingDetail

}  // namespace Orlemby::Utilities
