#include "toolkit/utilities/EasingUtility.h"

#include <stdexcept>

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

}  // namespace Orlemby::Utilities
