#pragma once

#include <cstdint>

#include "toolkit/interpolation/LoopMode.h"
#include "toolkit/utilities/Ease.h"

namespace Orlemby::Interpolation::Legacy {

// One segment of a chain, configured fluently.
template <class T>
class IInterpolable {
public:
    virtual ~IInterpolable() = default;
    // Configures the segment after this one and returns it.
    virtual IInterpolable& Interpolate(T source, T target, float seconds) = 0;
    virtual IInterpolable& WithDelay(float seconds) = 0;
    virtual IInterpolable& WithEase(Utilities::Ease ease) = 0;
    virtual IInterpolable& WithLoops(int32_t loops, LoopMode mode) = 0;
    // The chain's value up to and including this segment, seconds after its start.
    virtual T At(float seconds, bool wrapSeconds) const = 0;
};

}  // namespace Orlemby::Interpolation::Legacy
