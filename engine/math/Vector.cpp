// Vector helpers: length, interpolation, stepping and damping, projection, angles.
#include "engine/math/Math.h"
#include "engine/math/SmoothDampSpring.h"

#include <cmath>

namespace Engine::Math {

Vector3 Normalize(Vector3 v) {
    const float m = Magnitude(v);
    // Short vectors become exactly zero, so callers such as LookRotation can test for a missing
    // direction with a plain comparison.
    return m > 1e-5f ? v / m : Vector3(0);
}
Vector2 Normalize(Vector2 v) {
    const float m = Magnitude(v);
    return m > 1e-5f ? v / m : Vector2(0);
}
bool Approximately(Vector3 a, Vector3 b) {
    // The tolerance is an absolute distance of 1e-5, unlike the relative one for floats, so it
    // does not grow with the coordinates.
    return SqrMagnitude(a - b) < 1e-10f;
}
bool Approximately(Vector2 a, Vector2 b) {
    return SqrMagnitude(a - b) < 1e-10f;
}
Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}
Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vector4 Lerp(Vector4 a, Vector4 b, float t) {
    return a + (b - a) * Clamp01(t);
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    const Vector3 d = target - current;
    const float sq = SqrMagnitude(d);
    // Squaring would lose the sign of maxDelta, hence the separate test: a negative step moves
    // away from the target. The zero test also keeps the division below from 0 / 0.
    if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
    // For an offset of (3, 4, 0) and a step of 2, the length is 5 and the move is (1.2, 1.6, 0).
    return current + d / std::sqrt(sq) * maxDelta;
}
Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
    const Vector2 d = target - current;
    const float sq = SqrMagnitude(d);
    if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
    return current + d / std::sqrt(sq) * maxDelta;
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed) {
    return Detail::SmoothDampSpring(
        current, target, velocity, smoothTime, deltaTime, maxSpeed,
        [](Vector3 change, float maxChange) {
            const float sq = SqrMagnitude(change);
            // Limits the length and not each component, so the direction of the change is kept.
            return sq > maxChange * maxChange ? change / std::sqrt(sq) * maxChange : change;
        },
        [](Vector3 from, Vector3 to, Vector3 output) { return glm::dot(to - from, output - to) > 0.0f; });
}

Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    const float sq = SqrMagnitude(v);
    // The root is taken only when shortening is needed; with a maxLength of 0 a zero vector skips
    // the division.
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}
Vector3 Project(Vector3 v, Vector3 onNormal) {
    const float sq = SqrMagnitude(onNormal);
    if (sq < Epsilon) return Vector3(0);
    // Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (2, 0, 0) is 2
    // * 6 / 4, so (3, 0, 0).
    return onNormal * glm::dot(v, onNormal) / sq;
}
Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    // Project gives zero for a zero normal, and v then comes back unchanged.
    return v - Project(v, planeNormal);
}
Vector3 Reflect(Vector3 d, Vector3 n) {
    // n must have unit length, as nothing here divides by it. (1, -1, 0) off (0, 1, 0) gives (1,
    // 1, 0).
    return -2.0f * glm::dot(n, d) * n + d;
}

float Angle(Vector3 from, Vector3 to) {
    const float denominator = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN.
    const float dot = Clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Rad2Deg;
}
float Angle(Vector2 from, Vector2 to) {
    const float denominator = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denominator < 1e-15f) return 0.0f;
    const float dot = Clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Rad2Deg;
}
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    const float unsignedAngle = Angle(from, to);
    const Vector3 c = glm::cross(from, to);
    // The axis only picks the sign; the size is the full angle between the vectors, not one
    // measured around the axis. A zero dot product counts as positive, so opposite vectors give
    // +180.
    return unsignedAngle * Sign(glm::dot(axis, c));
}
float SignedAngle(Vector2 from, Vector2 to) {
    const float unsignedAngle = Angle(from, to);
    // The 2D cross product is positive for a counter-clockwise turn: (1, 0) to (0, 1) is +90.
    return unsignedAngle * Sign(from.x * to.y - from.y * to.x);
}
Vector3 Scale(Vector3 a, Vector3 b) {
    return a * b;
}

}  // namespace Engine::Math
