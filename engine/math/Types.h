#pragma once
// The engine's single-precision value types. They are GLM's, under the names the game uses.
// Coordinates are left-handed: +x right, +y up, +z forward.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

// RGBA with float channels in 0..1; .r .g .b .a read the channels.
using Color = glm::vec4;
// RGBA with 8-bit channels.
using Color32 = glm::u8vec4;

namespace Colors {
inline constexpr Color White{1, 1, 1, 1};
inline constexpr Color Black{0, 0, 0, 1};
inline constexpr Color Clear{0, 0, 0, 0};
inline constexpr Color Red{1, 0, 0, 1};
inline constexpr Color Green{0, 1, 0, 1};
inline constexpr Color Blue{0, 0, 1, 1};
inline constexpr Color Yellow{1, 0.92156863f, 0.015686275f, 1};
inline constexpr Color Gray{0.5f, 0.5f, 0.5f, 1};
}  // namespace Colors

namespace Vectors {
inline constexpr Vector3 Zero{0, 0, 0};
inline constexpr Vector3 One{1, 1, 1};
inline constexpr Vector3 Forward{0, 0, 1};
inline constexpr Vector3 Back{0, 0, -1};
inline constexpr Vector3 Right{1, 0, 0};
inline constexpr Vector3 Left{-1, 0, 0};
inline constexpr Vector3 Up{0, 1, 0};
inline constexpr Vector3 Down{0, -1, 0};
}  // namespace Vectors

inline const Quaternion QuaternionIdentity{1, 0, 0, 0};

// A rectangle by its lower-left corner and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const RectInt&, const RectInt&) = default;
};

// A half-line from origin along a unit direction.
struct Ray {
    Vector3 origin{0};
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Bounds {
    Vector3 center{0};
    Vector3 extents{0};
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    bool Contains(Vector3 p) const {
        const Vector3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    void Encapsulate(Vector3 p) {
        const Vector3 lo = glm::min(Min(), p), hi = glm::max(Max(), p);
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
};

}  // namespace Engine
