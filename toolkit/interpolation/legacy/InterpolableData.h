/*
 * Carries the timing and shaping options that a chained segment reads when it is evaluated, with
 * delay and loops clamped as they are set.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "toolkit/interpolation/AnimationCurve.h"
#include "toolkit/interpolation/LoopMode.h"
#include "toolkit/utilities/Ease.h"

namespace Orlemby::Interpolation::Legacy {

// The options of one chained segment.
class InterpolableData {
public:
    Interpolation::LoopMode LoopMode() const { return _loopMode; }
    void SetLoopMode(Interpolation::LoopMode mode) { _loopMode = mode; }
    Utilities::Ease Ease() const { return _ease; }
    void SetEase(Utilities::Ease ease) { _ease = ease; }
    // Replaces the ease when present.
    const std::optional<AnimationCurve>& Curve() const { return _curve; }
    // Passing nullopt drops the curve, and the segment goes back to its ease.
    void SetCurve(std::optional<AnimationCurve> curve) { _curve = std::move(curve); }
    float Delay() const { return _delay; }
    // Never below 0.
    void SetDelay(float seconds) { _delay = seconds > 0.0f ? seconds : 0.0f; }
    int32_t Loops() const { return _loops; }
    // Never below 1.
    void SetLoops(int32_t loops) { _loops = loops > 1 ? loops : 1; }

    // Runs through the setters, whose clamps leave values from another instance unchanged.
    void CopyFrom(const InterpolableData& source) {
        SetLoopMode(source.LoopMode());
        SetEase(source.Ease());
        SetCurve(source.Curve());
        SetDelay(source.Delay());
        SetLoops(source.Loops());
    }

private:
    // These initialisers are also the reset state: Interpolable::ResetOptions assigns a
    // default-built object, so a change here alters what a rewritten segment starts with.
    Interpolation::LoopMode _loopMode = Interpolation::LoopMode::Repeat;
    Utilities::Ease _ease = Utilities::Ease::Linear;
    std::optional<AnimationCurve> _curve;
    float _delay = 0;
    int32_t _loops = 1;
};

}  // namespace Orlemby::Interpolation::Legacy
