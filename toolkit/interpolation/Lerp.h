#pragma once
// The unclamped interpolation of each value type, as the tweens and chains use it: t may run
// outside 0..1 (overshooting eases), and nothing clamps the result.

#include <cmath>
#include <cstdint>

#include "engine/math/Types.h"

namespace Orlemby::Interpolation::Lerp {

inline float Float(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Engine::Vector2 Vector2(Engine::Vector2 a, Engine::Vector2 b, float t) {
    return a + (b - a) * t;
}
inline Engine::Vector3 Vector3(Engine::Vector3 a, Engine::Vector3 b, float t) {
    return a + (b - a) * t;
}
inline Engine::Vector4 Vector4(Engine::Vector4 a, Engine::Vector4 b, float t) {
    return a + (b - a) * t;
}
// Channels may leave 0..1 during an overshoot.
inline Engine::Color Color(Engine::Color a, Engine::Color b, float t) {
    return a + (b - a) * t;
}

// A normalised component-wise blend, not a spherical one. It takes the shorter arc: when the
// two are more than half a turn apart in 4D (negative dot product) b is negated, so q and -q,
// the same rotation, blend without passing through a zero quaternion and the motion never
// takes the long way round.
inline Engine::Quaternion Quaternion(Engine::Quaternion a, Engine::Quaternion b, float t) {
    const float dot = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    if (dot < 0.0f) b = -b;
    const Engine::Quaternion q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                               a.z + (b.z - a.z) * t);
    const float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    // Only two zero inputs blend to nothing; hand back the identity rather than dividing by 0.
    if (!(length > 0.0f)) return Engine::QuaternionIdentity;
    return Engine::Quaternion(q.w / length, q.x / length, q.y / length, q.z / length);
}

namespace detail {
// Truncated toward zero and reduced to the low 8 bits, so 260 gives 4 and -3 gives 253; a
// value beyond the 32-bit range (or not a number) gives 0 instead of undefined behaviour.
inline uint8_t WrapChannel(float a, float b, float t) {
    const float v = a + (b - a) * t;
    if (!(std::fabs(v) < 2147483648.0f)) return 0;
    return static_cast<uint8_t>(static_cast<uint32_t>(static_cast<int32_t>(v)));
}
}  // namespace detail

inline Engine::Color32 Color32(Engine::Color32 a, Engine::Color32 b, float t) {
    return Engine::Color32(detail::WrapChannel(a.r, b.r, t), detail::WrapChannel(a.g, b.g, t),
                           detail::WrapChannel(a.b, b.b, t), detail::WrapChannel(a.a, b.a, t));
}

}  // namespace Orlemby::Interpolation::Lerp
