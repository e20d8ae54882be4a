/*
 * Turns travel into rolling: each LateFrame takes the move since the stored position, rotates by
 * the arc that length covers on the radius, then stores the new position. FirstFrame seeds that
 * position, so the first turn ignores where the object was placed.
 */
#include "toolkit/miscellaneous/DistanceRotator.h"

#include <cmath>

#include "engine/math/Math.h"

namespace Orlemby::Miscellaneous {

namespace Math = Engine::Math;

void DistanceRotator::SetRadius(float value) {
    _radius = std::abs(value);
}

void DistanceRotator::Created() {
    if (!_scaleTransform) _scaleTransform.Reset(&GetTransform());
}

void DistanceRotator::FirstFrame() {
    _lastPosition = GetTransform().Position();
}

void DistanceRotator::LateFrame() {
    RotateBall();
    _lastPosition = GetTransform().Position();
}

float DistanceRotator::GetRadius() const {
    if (_radiusMode == RadiusMode::Manual) return _radius;
    // A scale transform destroyed meanwhile falls back to the object's own.
    const Engine::Transform& t = _scaleTransform ? *_scaleTransform : GetTransform();
    const int axis = static_cast<int>(_radiusMode) - 1;
    if (axis < 0 || axis > 2) return 0;
    return std::abs(t.LocalScale()[axis] * 0.5f);
}

void DistanceRotator::RotateBall() {
    const float r = GetRadius();
    if (r == 0) return;
    Engine::Vector3 delta = _lastPosition - GetTransform().Position();
    if (_invertRotation) delta = -delta;
    const float d = Math::Magnitude(delta);
    if (d == 0) return;
    // Moving along +x with down (0, -1, 0) gives a delta along -x and an axis along -z; motion
    // along the down direction gives no axis and no turn.
    const Engine::Vector3 axis = glm::cross(_downDir, delta);
    if (Math::Approximately(axis, Engine::Vector3(0))) return;
    // Arc over radius, in degrees: 1 unit at radius 0.5 is 2 radians, about 114.6.
    const float angle = d / r * 180.0f / Math::Pi;
    GetTransform().SetRotation(Math::AngleAxis(angle, axis) * GetTransform().Rotation());
}

}  // namespace Orlemby::Miscellaneous
