/*
 * Steers a rigid body by writing its velocity in each physics step. Move and Stop only record what
 * is wanted; PhysicsStep eases the velocity toward it and adds gravity in the air. The collision
 * callbacks gather ground contacts and a normal, which PhysicsStep uses and then clears, so they
 * describe a single step. Created has to find the body before any of this takes effect.
 */
#include "toolkit/controls/SimpleCharacterController.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"

namespace Orlemby::Controls {

using Engine::Vector3;
namespace Math = Engine::Math;

SimpleCharacterController::SimpleCharacterController() {
    _onFixedUpdateCompleted.Add([] {});
}

void SimpleCharacterController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_baseSpeed", _baseSpeed);
    v.Field("_secondsToBaseSpeed", _secondsToBaseSpeed);
    v.Field("_secondsToStop", _secondsToStop);
    v.Field("_directionChangeSnappiness", _directionChangeSnappiness);
    v.Field("_maxDownwardVelocity", _maxDownwardVelocity);
    v.Field("_gravity", _gravity);
    v.Field("_maxGroundAngle", _maxGroundAngle);
    v.Field("_physicMaterial", _physicMaterial);
    v.Field("_defaultDynamicFriction", _defaultDynamicFriction);
    v.Field("_defaultStaticFriction", _defaultStaticFriction);
    v.Field("_defaultBounciness", _defaultBounciness);
    v.Field("_defaultFrictionCombine", _defaultFrictionCombine);
    v.Field("_defaultBounceCombine", _defaultBounceCombine);
}

void SimpleCharacterController::SetBaseSpeed(float value) {
    // A NaN also becomes 0, because std::max keeps its first argument when the comparison fails.
    _baseSpeed = std::max(0.0f, value);
}

void SimpleCharacterController::SetMaxDownwardVelocity(float value) {
    _maxDownwardVelocity = std::max(0.0f, value);
}

void SimpleCharacterController::Created() {
    _rb = GetComponent<Engine::RigidBody>();
    _collider = GetComponent<Engine::Collider>();
    if (!_rb) throw std::runtime_error("SimpleCharacterController on '" + Name() + "' needs a RigidBody");
    if (!_collider)
        throw std::runtime_error("SimpleCharacterController on '" + Name() + "' needs a Collider");
    // Worked out once, so a later change of the angle has no effect; 50 degrees gives about 0.643.
    _minGroundDotProduct = std::cos(_maxGroundAngle * 0.017453292f);
    // PhysicsStep applies _gravity itself; the engine's gravity would add to it and also pull on a
    // grounded character.
    _rb->SetUseGravity(false);
    _rb->SetInterpolation(Engine::RigidBodyInterpolation::Interpolate);
    _rb->SetConstraints(Engine::RigidBodyConstraints::FreezeRotation);
    if (!_physicMaterial) {
        _physicMaterial = std::make_shared<Engine::PhysicsMaterial>("SimpleCharacterController");
        _physicMaterial->SetDynamicFriction(_defaultDynamicFriction);
        _physicMaterial->SetStaticFriction(_defaultStaticFriction);
        _physicMaterial->SetBounciness(_defaultBounciness);
        _physicMaterial->SetFrictionCombine(_defaultFrictionCombine);
        _physicMaterial->SetBounceCombine(_defaultBounceCombine);
    }
    _collider->SetMaterial(_physicMaterial);
}

void SimpleCharacterController::Move(Vector3 direction, float speedPercentage) {
    // A NaN would otherwise reach the body's velocity.
    _speedPercentage = std::isnan(speedPercentage) ? 0.0f : Math::Clamp01(speedPercentage);
    // Dropped before normalizing so height cannot shorten the horizontal part: (3, 4, 0) gives (1,
    // 0, 0), not (0.6, 0.8, 0).
    direction.y = 0;
    _accelerating = true;
    _targetDirection = Math::Normalize(direction);
}

void SimpleCharacterController::Stop() {
    _accelerating = false;
}

// Leaves the acceleration flag and speed percentage alone, so a running character runs on in the
// new direction.
void SimpleCharacterController::Teleport(Vector3 position, Vector3 direction, bool resetVelocity) {
    if (!_rb) return;  // reported at Created
    Engine::RigidBody& body = *_rb;
    body.SetPosition(position);
    _targetDirection = Math::Normalize(direction);
    if (resetVelocity) {
        body.SetVelocity(Vector3(0));
        body.SetAngularVelocity(Vector3(0));
    }
}

namespace {
// Rate per step; an authored time of 0 (or less) reaches the wanted speed at once.
float Rate(float speed, float seconds, float dt) {
    // For example, 5 units/s over 0.15 s with a 0.02 s step allows a change of about 0.67 units/s.
    return seconds > 0 ? speed / seconds * dt : Math::Infinity;
}
}  // namespace

void SimpleCharacterController::PhysicsStep() {
    if (!_rb) return;  // reported at Created
    Engine::RigidBody& body = *_rb;
    const float dt = Engine::Time::DeltaTime();

    Vector3 v = body.Velocity();
    if (v.y < -_maxDownwardVelocity) {
        v.y = -_maxDownwardVelocity;
        body.SetVelocity(v);
    }

    float speed = _accelerating ? _baseSpeed : 0.0f;
    // The rate comes from the full base speed, so half speed is reached in half the time.
    const float maxDelta =
        _accelerating ? Rate(_baseSpeed, _secondsToBaseSpeed, dt) : Rate(_baseSpeed, _secondsToStop, dt);
    speed *= _speedPercentage;

    const float cx = Math::MoveTowards(v.x, speed * _targetDirection.x, maxDelta);
    const float cz = Math::MoveTowards(v.z, speed * _targetDirection.z, maxDelta);
    const Vector3 h = Math::Normalize(Vector3(cx, 0, cz));

    // With 0.9 as the limit, a heading more than about 26 degrees off the target counts as
    // turning. Running at (-5, 0, 0) with target (1, 0, 0) gives a dot product of -1 and takes
    // this branch.
    if (glm::dot(_targetDirection, h) <= _directionChangeSnappiness && IsGrounded()) {
        // Turning: each axis approaches its wanted value on its own, so a reversal slows
        // through zero and builds up again.
        body.SetVelocity({cx, v.y, cz});
    } else {
        const Vector3 n = IsGrounded() ? _groundNormal : Engine::Vectors::Up;
        const Vector3 w = v - n * glm::dot(v, n);
        const float along = Math::MoveTowards(Math::Magnitude(w), speed, maxDelta);
        // The target direction is laid into the ground plane, so the speed is measured along the
        // slope. Heading straight up 30 degrees, d.x is about 0.87, and 5 units/s along the slope
        // becomes 4.33 horizontally.
        const Vector3 d =
            Math::Normalize(_targetDirection - _groundNormal * glm::dot(_targetDirection, _groundNormal));
        body.SetVelocity({along * d.x, body.Velocity().y, along * d.z});
    }

    if (!IsGrounded()) body.AddForce({0, _gravity, 0}, Engine::ForceMode::Acceleration);

    _onFixedUpdateCompleted.Invoke();

    // Cleared after the event, whose handlers may still read the ground data. Without the reset, a
    // character that left the ground would go on counting as grounded.
    _groundContactCount = 0;
    _groundNormal = Engine::Vectors::Up;
}

void SimpleCharacterController::CollisionEnter(const Engine::Collision& collision) {
    EvaluateCollision(collision);
}

// A lasting contact has to be counted again for each step, since PhysicsStep clears the count.
void SimpleCharacterController::CollisionStay(const Engine::Collision& collision) {
    EvaluateCollision(collision);
}

void SimpleCharacterController::EvaluateCollision(const Engine::Collision& collision) {
    if (collision.ContactCount() == 0) return;
    _groundNormal = Vector3(0);
    for (const Engine::ContactPoint& contact : collision.Contacts()) {
        // At the default 50 degrees a 30 degree slope (y about 0.87) counts as ground, and a
        // vertical wall (y = 0) does not.
        if (contact.normal.y >= _minGroundDotProduct) {
            ++_groundContactCount;
            _groundNormal += contact.normal;
        }
    }
    _groundNormal = Math::Normalize(_groundNormal);
}

}  // namespace Orlemby::Controls
