#pragma once
// Float and vector helpers with the engine's semantics (the conventions the game's rules are
// written against): degrees for angles, tolerant equality, clamped interpolation.

#include <cmath>
#include <limits>

#include "engine/math/Types.h"

namespace Engine::Math {

inline constexpr float Pi = 3.14159265358979f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
// The smallest positive float (denormal), as the engine's "epsilon".
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
// 1 for zero and positive values, -1 for negative ones.
inline float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}
// Float equality within a relative tolerance, as the engine compares floats.
bool Approximately(float a, float b);
float Repeat(float t, float length);
float PingPong(float t, float length);
float DeltaAngle(float current, float target);
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = Infinity);
int RoundToInt(float v);
int FloorToInt(float v);
int CeilToInt(float v);
// 2D Perlin noise, about 0..1.
float PerlinNoise(float x, float y);

// Vectors.
inline float Magnitude(Vector3 v) {
    return std::sqrt(glm::dot(v, v));
}
inline float SqrMagnitude(Vector3 v) {
    return glm::dot(v, v);
}
inline float Magnitude(Vector2 v) {
    return std::sqrt(glm::dot(v, v));
}
inline float SqrMagnitude(Vector2 v) {
    return glm::dot(v, v);
}
inline float Distance(Vector3 a, Vector3 b) {
    return Magnitude(a - b);
}
inline float Distance(Vector2 a, Vector2 b) {
    return Magnitude(a - b);
}
// Unit vector, or zero when the length is 0.00001 or less.
Vector3 Normalize(Vector3 v);
Vector2 Normalize(Vector2 v);
// Equality as the engine's vector comparison: squared distance below 1e-10.
bool Approximately(Vector3 a, Vector3 b);
bool Approximately(Vector2 a, Vector2 b);
Vector3 Lerp(Vector3 a, Vector3 b, float t);
Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
Vector2 Lerp(Vector2 a, Vector2 b, float t);
Vector4 Lerp(Vector4 a, Vector4 b, float t);
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta);
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed = Infinity);
Vector3 ClampMagnitude(Vector3 v, float maxLength);
Vector3 Project(Vector3 v, Vector3 onNormal);
Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
Vector3 Reflect(Vector3 direction, Vector3 normal);
// Unsigned angle in degrees, 0..180.
float Angle(Vector3 from, Vector3 to);
float Angle(Vector2 from, Vector2 to);
// Signed angle in degrees about an axis.
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
float SignedAngle(Vector2 from, Vector2 to);
Vector3 Scale(Vector3 a, Vector3 b);

// Quaternions. Rotations follow the right-hand rule about each axis; Euler angles apply z, then
// x, then y.
Quaternion AngleAxis(float degrees, Vector3 axis);
Quaternion Euler(float x, float y, float z);
Quaternion Euler(Vector3 degrees);
// Euler angles in degrees, each in 0..360.
Vector3 EulerAngles(Quaternion q);
// A rotation whose +z looks along forward and whose +y is as close to up as it can be.
Quaternion LookRotation(Vector3 forward, Vector3 up = Vectors::Up);
Quaternion FromToRotation(Vector3 from, Vector3 to);
Quaternion Slerp(Quaternion a, Quaternion b, float t);
Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
Quaternion Lerp(Quaternion a, Quaternion b, float t);
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
float Angle(Quaternion a, Quaternion b);
Quaternion Inverse(Quaternion q);
inline Vector3 Rotate(Quaternion q, Vector3 v) {
    return q * v;
}

}  // namespace Engine::Math
