/*
 * Move and Stop only record a command; Step carries it out, turning first when _forwardAllign is
 * set and then changing speed and position. Step is driven by PhysicsStep while a rigid body
 * exists and by Frame otherwise, so one of the two does the work at a time. The pose accessors
 * pick body or transform by the same test.
 */
#include "toolkit/miscellaneous/Motor.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace Orlemby::Miscellaneous {

namespace Math = Engine::Math;

void Motor::Validated() {
    _speed = std::max(0.0f, _speed);
    _secondsToSpeed = std::max(0.0f, _secondsToSpeed);
    _secondsToStop = std::max(0.0f, _secondsToStop);
}

void Motor::SetSpeed(float value) {
    _speed = std::max(0.0f, value);
}
void Motor::SetSecondsToSpeed(float value) {
    _secondsToSpeed = std::max(0.0f, value);
}
void Motor::SetSecondsToStop(float value) {
    _secondsToStop = std::max(0.0f, value);
}

Engine::Vector3 Motor::Position() const {
    if (Engine::RigidBody* body = Body()) return body->Position();
    return GetTransform().Position();
}

void Motor::SetPosition(Engine::Vector3 value) {
    if (Engine::RigidBody* body = Body())
        body->SetPosition(value);
    else
        GetTransform().SetPosition(value);
}

Engine::Quaternion Motor::Rotation() const {
    if (Engine::RigidBody* body = Body()) return body->Rotation();
    return GetTransform().Rotation();
}

void Motor::SetRotation(Engine::Quaternion value) {
    if (Engine::RigidBody* body = Body())
        body->SetRotation(value);
    else
        GetTransform().SetRotation(value);
}

void Motor::Move(Engine::Vector3 dir) {
    _currentDir = Math::Normalize(dir);
    _targetRot = Math::LookRotation(_currentDir, Engine::Vectors::Up);
    _accelerating = true;
}

void Motor::Created() {
    // The body is looked up once: one added later is ignored, and after it is destroyed Body() is
    // null and Frame takes over on the transform.
    _rb.Reset(GetComponent<Engine::RigidBody>());
    _hasRigidBody = static_cast<bool>(_rb);
    // Starting from the present rotation keeps an aligning motor from turning before the first
    // Move.
    _targetRot = Rotation();
}

void Motor::Frame() {
    if (!Body()) Step();
}

void Motor::PhysicsStep() {
    if (Body()) Step();
}

Engine::Vector3 Motor::GetForward() const {
    return Rotation() * Engine::Vectors::Forward;
}

Engine::Vector3 Motor::UpdatePosition(Engine::Vector3 currentPos, Engine::Vector3 direction) {
    const float dt = Engine::Time::DeltaTime();
    // A top speed of 10 reached in 2 seconds gains 0.5 per step of 0.1 seconds; the clamp below
    // also cuts the speed at once when the top speed is lowered.
    const float duration = _accelerating ? _secondsToSpeed : _secondsToStop;
    // A duration of 0 jumps at once; computed as speed / 0 * dt it would turn into NaN for a
    // top speed of 0 or a paused frame, and the motor would never recover.
    if (_speed <= 0)
        _currentSpeed = 0;
    else if (duration <= 0)
        _currentSpeed = _accelerating ? _speed : 0;
    else
        _currentSpeed =
            Math::Clamp(_currentSpeed + (_accelerating ? 1 : -1) * _speed / duration * dt, 0.0f, _speed);
    const Engine::Vector3 step = direction * (_currentSpeed * dt);
    return {_freezePositionX ? currentPos.x : currentPos.x + step.x,
            _freezePositionY ? currentPos.y : currentPos.y + step.y,
            _freezePositionZ ? currentPos.z : currentPos.z + step.z};
}

void Motor::UpdateRotation() {
    // The limit is per call, not per second: with 3, a turn of 90 degrees takes 30 steps.
    SetRotation(Math::RotateTowards(Rotation(), _targetRot, _maxDegreesDelta));
}

void Motor::Step() {
    Engine::Vector3 direction = _currentDir;
    if (_forwardAllign) {
        UpdateRotation();
        // Has effect only together with _forwardAllign; the object then travels where it faces, in
        // a curve while still turning.
        if (_moveAlongForward) direction = GetForward();
    }
    if (Engine::RigidBody* body = Body())
        body->MovePosition(UpdatePosition(body->Position(), direction));
    else
        GetTransform().SetPosition(UpdatePosition(GetTransform().Position(), direction));
}

}  // namespace Orlemby::Miscellaneous
