// Rotations: construction from angles and directions, Euler read-back, interpolation.
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

namespace Engine::Math {

// A zero or tiny axis normalizes to exactly zero, which gives the identity; glm::angleAxis needs a
// unit axis.
Quaternion AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = Normalize(axis);
    if (n == Vector3(0)) return QuaternionIdentity;
    return glm::angleAxis(degrees * Deg2Rad, n);
}

Quaternion Euler(float x, float y, float z) {
    return glm::angleAxis(y * Deg2Rad, Vector3(0, 1, 0)) * glm::angleAxis(x * Deg2Rad, Vector3(1, 0, 0)) *
           glm::angleAxis(z * Deg2Rad, Vector3(0, 0, 1));
}
Quaternion Euler(Vector3 d) {
    return Euler(d.x, d.y, d.z);
}

namespace {
float Wrap360(float degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // A tiny negative such as -1e-6 rounds to exactly 360 after the addition; this brings it back
    // to 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

Vector3 EulerAngles(Quaternion q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; the rotation is Ry * Rx * Rz.
    const float m12 = m[2][1];
    float x, y, z;
    // m12 is -sin(x). Close to 90 degrees of pitch, from about 89.74, cos(x) nearly vanishes and
    // with it the terms that y and z are read from.
    if (std::fabs(m12) < 0.99999f) {
        x = std::asin(Clamp(-m12, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = m12 < 0 ? Pi * 0.5f : -Pi * 0.5f;
        // Here y and z turn about the same line, so z is set to 0 and y takes the whole turn:
        // Euler(90, 30, 10) reads back as (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = Normalize(forward);
    if (f == Vector3(0)) return QuaternionIdentity;
    Vector3 r = glm::cross(up, f);
    // The cross product also vanishes for a zero up. The helper axis is chosen by f.x so that it
    // is never parallel to f.
    if (SqrMagnitude(r) < 1e-12f) {
        // Looking along up: any right-angle right vector will do.
        r = glm::cross(std::fabs(f.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 0, 1), f);
        r = glm::cross(glm::cross(f, r), f);
    }
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    // The columns are the images of +x, +y and +z. Right, up and forward must stay in this order
    // and at right angles for quat_cast to yield a rotation.
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = Normalize(from), b = Normalize(to);
    if (a == Vector3(0) || b == Vector3(0)) return QuaternionIdentity;
    return glm::rotation(a, b);
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}
Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    return glm::normalize(glm::slerp(a, b, t));
}
Quaternion Lerp(Quaternion a, Quaternion b, float t) {
    t = Clamp01(t);
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(Quaternion(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                                     a.z + (b.z - a.z) * t));
}
float Angle(Quaternion a, Quaternion b) {
    const float dot = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    // Rotations less than about 0.16 degrees apart count as equal, and RotateTowards relies on
    // that exact 0 to avoid dividing by it.
    return dot > 1.0f - 1e-6f ? 0.0f : std::acos(dot) * 2.0f * Rad2Deg;
}
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees between them and maxDegrees 30, t is 1/3. A negative maxDegrees turns away
    // from the target.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}
Quaternion Inverse(Quaternion q) {
    return glm::inverse(q);
}

}  // namespace Engine::Math
