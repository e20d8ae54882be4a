#pragma once
// One timed segment of motion from From to To: a delay, then Loops passes of Duration seconds
// each, shaped by Ease (or by Curve when one is set). It keeps no clock: the caller asks for
// the value at a time since the segment began.

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

#include "toolkit/interpolation/AnimationCurve.h"
#include "toolkit/interpolation/LoopMode.h"
#include "toolkit/utilities/EasingUtility.h"

namespace Orlemby::Interpolation {

namespace detail {

// Truncates toward zero and saturates: a quotient too large for 32 bits counts as the last
// possible pass (so a zero duration jumps straight to the end value), not a wrapped count.
inline int32_t PassIndex(float quotient) {
    if (std::isnan(quotient)) return 0;
    if (quotient >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (quotient <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(quotient);
}

// The value of a segment secondsPassed after the start of its delay. Shared by the tween's
// interpolators and the older chained segments, which differ only in where they keep options.
template <class T, class LerpFn, class FilterFn>
T SegmentValue(float secondsPassed, const T& from, const T& to, float duration, float delay, int32_t loops,
               LoopMode mode, const LerpFn& lerp, const FilterFn& filter) {
    if (secondsPassed <= delay) return from;
    const float elapsed = secondsPassed - delay;
    const int32_t pass = PassIndex(elapsed / duration);
    if (pass >= loops) {
        // An even number of back-and-forth passes ends where it started.
        const bool endsAtStart = loops % 2 == 0 && mode != LoopMode::Repeat;
        return endsAtStart ? from : to;
    }
    float p = std::fmod(elapsed, duration) / duration;
    p = p < 0.0f ? 0.0f : (p > 1.0f ? 1.0f : p);
    if (pass % 2 != 0) {
        if (mode == LoopMode::Rewind) return lerp(from, to, filter(1.0f - p));
        if (mode == LoopMode::PingPong) return lerp(to, from, filter(p));
    }
    return lerp(from, to, filter(p));
}

}  // namespace detail

template <class T>
class Interpolator {
public:
    using LerpFunction = std::function<T(T from, T to, float t)>;

    explicit Interpolator(LerpFunction lerp) : _lerp(std::move(lerp)) {}

    const T& From() const { return _from; }
    const T& To() const { return _to; }
    float Duration() const { return _duration; }
    float Delay() const { return _delay; }
    LoopMode WrapMode() const { return _wrapMode; }
    Utilities::Ease Ease() const { return _ease; }
    // Shapes the progress instead of Ease when present.
    const std::optional<AnimationCurve>& Curve() const { return _curve; }
    int32_t Loops() const { return _loops; }

    Interpolator& SetFrom(T from) {
        _from = std::move(from);
        return *this;
    }
    Interpolator& SetTo(T to) {
        _to = std::move(to);
        return *this;
    }
    // Not validated: a zero duration jumps to the end value, a negative one is meaningless.
    Interpolator& SetDuration(float seconds) {
        _duration = seconds;
        return *this;
    }
    // A negative delay starts the motion part-way through its first pass.
    Interpolator& SetDelay(float seconds) {
        _delay = seconds;
        return *this;
    }
    // Zero or a negative count means a single pass.
    Interpolator& SetLoops(int32_t count) {
        _loops = count < 1 ? 1 : count;
        return *this;
    }
    Interpolator& SetEase(Utilities::Ease ease) {
        _ease = ease;
        return *this;
    }
    Interpolator& SetWrapMode(LoopMode mode) {
        _wrapMode = mode;
        return *this;
    }

    // Delay, every pass and the end instant itself.
    float Span() const { return _duration * static_cast<float>(_loops) + _delay; }

    T Interpolate(float secondsPassed) const {
        return detail::SegmentValue(secondsPassed, _from, _to, _duration, _delay, _loops, _wrapMode, _lerp,
                                    [this](float p) { return FilterPercentage(p); });
    }

    // The end instant belongs to the segment; remainder is written either way.
    bool ContainsTime(float seconds, float& remainder) const {
        const float end = Span();
        remainder = seconds - end;
        return seconds <= end;
    }

private:
    friend struct InterpolatorAccess;  // lets tests install a curve, which no operation sets

    float FilterPercentage(float percentage) const {
        if (_curve) return _curve->Evaluate(percentage);
        return Utilities::EasingUtility::Evaluate01(_ease, percentage);
    }

    T _from{};
    T _to{};
    float _duration = 0;
    float _delay = 0;
    LoopMode _wrapMode = LoopMode::Repeat;
    Utilities::Ease _ease = Utilities::Ease::Linear;
    std::optional<AnimationCurve> _curve;
    int32_t _loops = 1;
    LerpFunction _lerp;
};

}  // namespace Orlemby::Interpolation
