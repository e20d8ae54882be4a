/*
 * Each of the three update hooks compares itself with _updateMode, so Move runs from just one of
 * them. Move adds the offset stored at Created to the target's position and passes each followed
 * coordinate through that axis's helper, which picks the goal and smooths towards it. The helpers
 * keep their goal and velocity between calls.
 */
#include "toolkit/miscellaneous/Follow.h"

#include "engine/core/Time.h"
#include "engine/math/Math.h"

namespace Orlemby::Miscellaneous {

// In the one-sided modes the kept goal is a ratchet: under GreaterThan the goals 3, 5, 4 leave 5,
// so the axis does not turn back when the target does.
float Follow::FollowHelper::SmoothDamp(float current, float target) {
    switch (_followMode) {
        case FollowMode::Always:
            _target = target;
            break;
        case FollowMode::GreaterThan:
            if (target > _target) _target = target;
            break;
        case FollowMode::LessThan:
            if (target < _target) _target = target;
            break;
    }
    if (_smoothTime > 0)
        return Engine::Math::SmoothDamp(current, _target, _currentVelocity, _smoothTime,
                                        Engine::Time::DeltaTime(), _maxSpeed);
    return _target;
}

void Follow::FollowHelper::VisitFields(Engine::FieldVisitor& v) {
    v.Field("FollowMode", _followMode);
    v.Field("SmoothTime", _smoothTime);
    v.Field("MaxSpeed", _maxSpeed);
}

void Follow::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_updateMode", _updateMode);
    v.Field("_target", _target);
    v.Field("_followX", _followX);
    v.Field("_xOptions", _xOptions);
    v.Field("_followY", _followY);
    v.Field("_yOptions", _yOptions);
    v.Field("_followZ", _followZ);
    v.Field("_zOptions", _zOptions);
}

void Follow::SetTarget(Engine::Transform* target) {
    if (target && target->IsAlive()) _target.Reset(target);
}

// Leaves the target, offset and helper state alone, so the next Move pulls a followed axis away
// again.
void Follow::ToInitialPos() {
    GetTransform().SetPosition(_initialPos);
}

void Follow::Created() {
    _initialPos = GetTransform().Position();
    // A follow without a target is an authoring fault; it then keeps no offset and stands still.
    if (Engine::Transform* target = _target.Get()) _offset = _initialPos - target->Position();
}

void Follow::Frame() {
    if (_updateMode == UpdateMode::Frame) Move();
}

void Follow::PhysicsStep() {
    if (_updateMode == UpdateMode::PhysicsStep) Move();
}

void Follow::LateFrame() {
    if (_updateMode == UpdateMode::LateFrame) Move();
}

void Follow::Move() {
    if (!_followX && !_followY && !_followZ) return;
    Engine::Transform* target = _target.Get();
    if (!target) return;
    // With the object at x 5 and the target at x 2 on creation the offset is 3, so a target at 10
    // sets the goal 13.
    const Engine::Vector3 goal = target->Position() + _offset;
    Engine::Vector3 p = GetTransform().Position();
    if (_followX) p.x = _xOptions.SmoothDamp(p.x, goal.x);
    if (_followY) p.y = _yOptions.SmoothDamp(p.y, goal.y);
    if (_followZ) p.z = _zOptions.SmoothDamp(p.z, goal.z);
    GetTransform().SetPosition(p);
}

}  // namespace Orlemby::Miscellaneous
