#pragma once
// A ray: an origin and a unit direction.

#include "engine/math/Math.h"

namespace Engine {

struct Ray {
    Vector3 origin{0};
    Vector3 direction{0, 0, 1};

    Ray() = default;
    // The direction is normalised (a zero direction stays zero).
    Ray(Vector3 rayOrigin, Vector3 rayDirection)
        : origin(rayOrigin), direction(Math::Normalize(rayDirection)) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Engine
