// Float helpers: tolerant equality, wrapping, stepping and damping towards a target.
#include "engine/math/Math.h"
#include "engine/math/SmoothDampSpring.h"

#include <algorithm>
#include <cmath>

namespace Engine::Math {

bool Approximately(float a, float b) {
    // The relative term is 0 when both values are 0; the Epsilon floor keeps the strict comparison
    // true there. Near 1000 the tolerance is about 0.001.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Repeat(float t, float length) {
    // floor makes negative input wrap upwards: Repeat(-30, 360) is 330. The clamp catches rounding
    // just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    // One period is there and back: for t 4 and length 3, the wrapped 4 lies 1 past the peak and
    // gives 2.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 350 to 10 the wrapped difference is 20; from 10 to 350 it is 340, which becomes -20.
    // Exactly 180 stays positive.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // The result is not wrapped: from 350 towards 10 with a step of 15 it is 365.
    return MoveTowards(current, current + delta, maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    return Detail::SmoothDampSpring(
        current, target, velocity, smoothTime, deltaTime, maxSpeed,
        [](float change, float maxChange) { return Clamp(change, -maxChange, maxChange); },
        [](float from, float to, float output) { return (to - from > 0.0f) == (output > to); });
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
    // Unwraps the target to the nearest equivalent angle, so 350 to 10 damps towards 370 and not
    // backwards through 180.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

int RoundToInt(float v) {
    // In the default rounding mode halves go to the even neighbour: 0.5 gives 0, 1.5 and 2.5 give
    // 2.
    return static_cast<int>(std::nearbyint(v));
}
int FloorToInt(float v) {
    return static_cast<int>(std::floor(v));
}
int CeilToInt(float v) {
    return static_cast<int>(std::ceil(v));
}

}  // namespace Engine::Math
