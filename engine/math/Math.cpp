/*
 * Provides scalar, vector and quaternion helpers on top of glm, with angles in degrees at the
 * interface and radians inside. The functions keep no state; SmoothDamp's velocity belongs to the
 * caller, who must pass the same variable back on each step. Larger helpers build on smaller ones:
 * the angle functions reduce to DeltaAngle and then use the plain scalar versions, and the
 * rotation builders rely on Normalize returning an exact zero vector for input too short to have a
 * direction.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <array>
#include <glm/gtx/quaternion.hpp>

namespace Engine::Math {

bool Approximately(float a, float b) {
    // The tolerance grows with the larger value: near 1000 it is about 0.001. The Epsilon term
    // takes over near zero, where a relative tolerance would shrink to nothing.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Repeat(float t, float length) {
    // floor rounds down, so negatives wrap upwards: Repeat(-30, 360) is -30 + 360 = 330. The clamp
    // catches rounding at the ends. length must not be 0.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // PingPong(5, 3) repeats over 6 to give 5, then 3 - |5 - 3| = 1, on the way back down.
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20, the short way round.
    // Exactly 180 stays positive.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target within reach prevents overshoot. A negative maxDelta fails this test
    // and moves away from the target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Aims at current + delta, not target, to go the short way: from 350 towards 10 by 5 the goal
    // is 370 and the result 355. The result is not wrapped, so it can pass 360.
    return MoveTowards(current, current + delta, maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // Keeps the division below finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the gap limits the speed. The target is then shifted to match the limited gap,
    // which is why the real one is kept in originalTo.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step has passed the real target, from below or from above. The output snaps to
    // it, and since the difference is then 0, so is the velocity.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
    // Replaces the target by its nearest equivalent angle: from 350 to 10 it becomes 370, so the
    // result may lie outside 0..360.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

int RoundToInt(float v) {
    // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4.
    return static_cast<int>(std::nearbyint(v));
}
int FloorToInt(float v) {
    return static_cast<int>(std::floor(v));
}
int CeilToInt(float v) {
    return static_cast<int>(std::ceil(v));
}

namespace {

// Ken Perlin's permutation, repeated so lookups never wrap.
constexpr std::array<int, 256> kPermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

int Perm(int i) {
    // The mask does the wrapping and handles negative indices too: -1 reads entry 255.
    return kPermutation[static_cast<size_t>(i & 255)];
}
float Fade(float t) {
    // The slope and curvature are 0 at t = 0 and t = 1, so neighbouring noise cells join without
    // visible seams.
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}
float Grad(int hash, float x, float y) {
    // The low three bits pick one of eight gradient directions; the result is its dot product with
    // the offset (x, y) from the corner.
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

}  // namespace

float PerlinNoise(float x, float y) {
    // floor, not truncation, keeps the fractions in 0..1 for negative coordinates as well.
    const int xi = FloorToInt(x), yi = FloorToInt(y);
    const float xf = x - static_cast<float>(xi), yf = y - static_cast<float>(yi);
    const float u = Fade(xf), v = Fade(yf);
    // Each corner is hashed from its own grid coordinates, so adjoining cells agree on shared
    // corners. The pattern repeats every 256 units on each axis.
    const int aa = Perm(Perm(xi) + yi), ab = Perm(Perm(xi) + yi + 1);
    const int ba = Perm(Perm(xi + 1) + yi), bb = Perm(Perm(xi + 1) + yi + 1);
    const float x1 = LerpUnclamped(Grad(aa, xf, yf), Grad(ba, xf - 1, yf), u);
    const float x2 = LerpUnclamped(Grad(ab, xf, yf - 1), Grad(bb, xf - 1, yf - 1), u);
    const float n = LerpUnclamped(x1, x2, v);  // about -1..1
    // Moves the noise to 0..1. At whole-number coordinates the noise is 0, so the result is
    // exactly 0.5.
    return Clamp01((n + 1.0f) * 0.5f);
}

Vector3 Normalize(Vector3 v) {
    const float m = Magnitude(v);
    // AngleAxis, LookRotation and FromToRotation compare the result with Vector3(0), so the
    // fallback must stay exactly zero.
    return m > 1e-5f ? v / m : Vector3(0);
}
Vector2 Normalize(Vector2 v) {
    const float m = Magnitude(v);
    return m > 1e-5f ? v / m : Vector2(0);
}
bool Approximately(Vector3 a, Vector3 b) {
    // An absolute test: the points must be less than 1e-5 apart, however large their coordinates
    // are.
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
    // The zero test avoids dividing by a zero length below. The sign test is needed because
    // squaring would make a negative maxDelta look like a positive reach.
    if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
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
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    const Vector3 originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    const float sq = SqrMagnitude(change);
    // Limits the length of the gap and not each axis, so the direction of travel is kept.
    if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
    target = current - change;
    const Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    Vector3 output = target + (change + temp) * exp;
    // A positive dot product means the output lies beyond the target as seen from the start, the
    // vector form of the scalar overshoot test.
    if (glm::dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        velocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : Vector3(0);
    }
    return output;
}

Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    const float sq = SqrMagnitude(v);
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}
Vector3 Project(Vector3 v, Vector3 onNormal) {
    const float sq = SqrMagnitude(onNormal);
    if (sq < Epsilon) return Vector3(0);
    // Dividing by the squared length means onNormal need not be a unit vector: (3,4,0) onto
    // (2,0,0) gives (12,0,0) / 4 = (3,0,0).
    return onNormal * glm::dot(v, onNormal) / sq;
}
Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    return v - Project(v, planeNormal);
}
Vector3 Reflect(Vector3 d, Vector3 n) {
    // n must have unit length. With n = (0,1,0), the direction (1,-1,0) becomes (1,1,0).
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
    // Positive when the turn follows the right-hand rule about axis: from +x to +y about +z is
    // +90.
    return unsignedAngle * Sign(glm::dot(axis, c));
}
float SignedAngle(Vector2 from, Vector2 to) {
    const float unsignedAngle = Angle(from, to);
    return unsignedAngle * Sign(from.x * to.y - from.y * to.x);
}
Vector3 Scale(Vector3 a, Vector3 b) {
    return a * b;
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = Normalize(axis);
    if (n == Vector3(0)) return QuaternionIdentity;
    return glm::angleAxis(degrees * Deg2Rad, n);
}

Quaternion Euler(float x, float y, float z) {
    // The rightmost turn acts first: z, then x, then y. EulerAngles takes rotations apart in this
    // same order, so the two must change together.
    return glm::angleAxis(y * Deg2Rad, Vector3(0, 1, 0)) * glm::angleAxis(x * Deg2Rad, Vector3(1, 0, 0)) *
           glm::angleAxis(z * Deg2Rad, Vector3(0, 0, 1));
}
Quaternion Euler(Vector3 d) {
    return Euler(d.x, d.y, d.z);
}

namespace {
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // Adding 360 to a tiny negative value can round to exactly 360, which this turns into 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

Vector3 EulerAngles(Quaternion q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; the rotation is Ry * Rx * Rz.
    const float m12 = m[2][1];
    float x, y, z;
    // m12 is -sin(x). Close to plus or minus 1 the pitch is near 90 degrees and the y and z turns
    // share an axis, so only their combination is known; the other branch puts it all in y and
    // sets z to 0.
    if (std::fabs(m12) < 0.99999f) {
        x = std::asin(Clamp(-m12, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = m12 < 0 ? Pi * 0.5f : -Pi * 0.5f;
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = Normalize(forward);
    if (f == Vector3(0)) return QuaternionIdentity;
    Vector3 r = glm::cross(up, f);
    if (SqrMagnitude(r) < 1e-12f) {
        // Looking along up: any right-angle right vector will do.
        r = glm::cross(std::fabs(f.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 0, 1), f);
        r = glm::cross(glm::cross(f, r), f);
    }
    // The cross product's length depends on the length of up and its angle to f, so it is scaled
    // back to 1 here.
    r = glm::normalize(r);
    // Rebuilt from f and r, so the caller's up is only a hint and need not be at right angles to
    // forward.
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = Normalize(from), b = Normalize(to);
    if (a == Vector3(0) || b == Vector3(0)) return QuaternionIdentity;
    // glm::rotation expects unit vectors, hence the normalized copies.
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
    // q and -q are the same rotation; flipping one when the dot product is negative blends along
    // the shorter arc.
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(Quaternion(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                                     a.z + (b.z - a.z) * t));
}
float Angle(Quaternion a, Quaternion b) {
    const float dot = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    // The dot product is the cosine of half the angle, hence the doubling. Differences below
    // roughly 0.16 degrees come out as 0.
    return dot > 1.0f - 1e-6f ? 0.0f : std::acos(dot) * 2.0f * Rad2Deg;
}
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Avoids dividing by zero, and finishes the turn exactly on the target once Angle reports no
    // difference.
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30 the fraction is 1/3; the cap at 1 prevents turning
    // past the target.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}
Quaternion Inverse(Quaternion q) {
    return glm::inverse(q);
}

}  // namespace Engine::Math
