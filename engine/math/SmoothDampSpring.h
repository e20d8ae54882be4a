#pragma once
// Internal to the math sources: the damped spring that the float and the vector SmoothDamp share.

#include <algorithm>

namespace Engine::Math::Detail {

// One SmoothDamp step of a critically damped spring, whose decay is a cubic approximation of
// exp(-omega * deltaTime). The forms differ only in how the change is held to maxSpeed times
// the smoothing time (limit(change, maxChange)) and in how they tell that the step went past
// the target (overshot(current, target, output)); past it, the output stops at the target.
template <class T, class Limit, class Overshot>
T SmoothDampSpring(T current, T target, T& velocity, float smoothTime, float deltaTime, float maxSpeed,
                   Limit limit, Overshot overshot) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const T originalTo = target;
    const T change = limit(current - target, maxSpeed * smoothTime);
    target = current - change;
    const T temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    T output = target + (change + temp) * exp;
    if (overshot(current, originalTo, output)) {
        output = originalTo;
        velocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : T(0);
    }
    return output;
}

}  // namespace Engine::Math::Detail
