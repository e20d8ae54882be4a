#pragma once
// A plane of unit normal n and distance d: the points p with n · p + d = 0. Rays are the math
// layer's Ray (a direction of any length works; distances are then in units of its length).

#include "engine/math/Math.h"

namespace Engine {

struct Plane {
    Vector3 normal{0, 1, 0};
    float distance = 0;

    Plane() = default;
    // The normal is normalised.
    Plane(Vector3 inNormal, float inDistance) : normal(Math::Normalize(inNormal)), distance(inDistance) {}
    // The plane through point with the given normal: d = −(n · point).
    Plane(Vector3 inNormal, Vector3 point)
        : normal(Math::Normalize(inNormal)), distance(-glm::dot(normal, point)) {}

    float GetDistanceToPoint(Vector3 p) const { return glm::dot(normal, p) + distance; }
    // True on the side the normal points to.
    bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0; }
    Vector3 ClosestPointOnPlane(Vector3 p) const { return p - normal * GetDistanceToPoint(p); }

    // Distance along the ray to the plane. A ray parallel to the plane gives false and 0; a plane
    // behind the origin gives false and the (negative) distance back along the ray.
    bool Raycast(const Ray& ray, float& enter) const {
        const float along = glm::dot(ray.direction, normal);
        const float toPlane = -glm::dot(ray.origin, normal) - distance;
        if (std::abs(along) < 1e-6f) {
            enter = 0;
            return false;
        }
        enter = toPlane / along;
        return enter > 0;
    }
};

}  // namespace Engine
