/*
 * Gives the rest of the engine one view of a rigid body whether or not its Bullet body has been
 * built yet. Velocities and poses go straight to the Bullet body when there is one and otherwise
 * rest in the fields or the transform. Settings such as mass, gravity and constraints only mark
 * the body dirty for the world, while continuous forces and pose moves are queued for the step.
 */
#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

namespace {
btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// The engine's quaternion constructor takes w first while Bullet's takes it last, so the two
// conversions reorder the components.
Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
}  // namespace

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
    // The world lists its bodies by raw pointer, so a body that was registered has to leave before
    // its memory goes.
    if (_world) _world->Remove(*this);
}

void RigidBody::VisitFields(FieldVisitor& v) {
    v.Field("_mass", _mass);
    v.Field("_drag", _drag);
    v.Field("_angularDrag", _angularDrag);
    v.Field("_useGravity", _useGravity);
    v.Field("_isKinematic", _isKinematic);
    v.Field("_interpolation", _interpolation);
    v.Field("_constraints", _constraints);
}

void RigidBody::Enabled() {
    _world = &GetScene().System<PhysicsWorld>();
    _world->Add(*this);
}

void RigidBody::Disabled() {
    if (_world) _world->Remove(*this);
}

void RigidBody::SetMass(float mass) {
    // Zero and negative masses become 1e-7, so that the division by mass in AddForce stays finite.
    _mass = mass < 1e-7f ? 1e-7f : mass;
    if (_world) _world->MarkDirty(*this);
}

void RigidBody::SetUseGravity(bool use) {
    // An unchanged value returns early and spares the world a needless rebuild.
    if (use == _useGravity) return;
    _useGravity = use;
    if (_world) _world->MarkDirty(*this);
}

void RigidBody::SetIsKinematic(bool kinematic) {
    if (kinematic == _isKinematic) return;
    _isKinematic = kinematic;
    if (_world) _world->MarkDirty(*this);
}

void RigidBody::SetConstraints(RigidBodyConstraints constraints) {
    _constraints = constraints;
    if (_world) _world->MarkDirty(*this);
}

void RigidBody::SetFreezeRotation(bool freeze) {
    const int rotation = static_cast<int>(RigidBodyConstraints::FreezeRotation);
    const int c = static_cast<int>(_constraints);
    // Only the three rotation bits change. With FreezePositionY (4) set, freezing gives 4 | 112 =
    // 116, and unfreezing gives 116 & ~112 = 4 again.
    SetConstraints(static_cast<RigidBodyConstraints>(freeze ? (c | rotation) : (c & ~rotation)));
}

Vector3 RigidBody::Velocity() const {
    return _body ? FromBt(_body->getLinearVelocity()) : _velocity;
}

void RigidBody::SetVelocity(Vector3 v) {
    // The field is written even when a body exists, but Velocity() reads the live body, which
    // changes with every step.
    _velocity = v;
    if (_body) {
        // Frozen axes keep no speed.
        _body->setLinearVelocity(ToBt(v) * _body->getLinearFactor());
        // Setting a velocity does not wake a sleeping Bullet body; without this the new speed
        // would have no effect until something else woke it.
        _body->activate(true);
    }
}

Vector3 RigidBody::AngularVelocity() const {
    return _body ? FromBt(_body->getAngularVelocity()) : _angularVelocity;
}

void RigidBody::SetAngularVelocity(Vector3 w) {
    _angularVelocity = w;
    if (_body) {
        _body->setAngularVelocity(ToBt(w) * _body->getAngularFactor());
        _body->activate(true);
    }
}

Vector3 RigidBody::Position() const {
    return _body ? FromBt(_body->getWorldTransform().getOrigin()) : GetTransform().Position();
}

Quaternion RigidBody::Rotation() const {
    return _body ? FromBt(_body->getWorldTransform().getRotation()) : GetTransform().Rotation();
}

void RigidBody::SetPosition(Vector3 p) {
    Transform& t = GetTransform();
    // The transform is written first, as its version is read back at the end. Without a Bullet
    // body it alone holds the pose.
    t.SetPosition(p);
    if (!_body) return;
    btTransform pose = _body->getWorldTransform();
    pose.setOrigin(ToBt(p));
    _body->setWorldTransform(pose);
    _body->setInterpolationWorldTransform(pose);
    _body->activate(true);
    // Both ends of the blend take the new pose, so an interpolating body jumps there instead of
    // sliding across the gap.
    _previousPosition = _currentPosition = p;
    // Records this write as the world's own, so that the next step does not take it for a move by
    // other code and teleport the body again.
    _writtenVersion = t.Version();
}

void RigidBody::SetRotation(Quaternion q) {
    Transform& t = GetTransform();
    t.SetRotation(q);
    if (!_body) return;
    btTransform pose = _body->getWorldTransform();
    pose.setRotation(ToBt(q));
    _body->setWorldTransform(pose);
    _body->setInterpolationWorldTransform(pose);
    _body->activate(true);
    _previousRotation = _currentRotation = q;
    _writtenVersion = t.Version();
}

void RigidBody::MovePosition(Vector3 p) {
    // Nothing moves until the step, and a second call before then replaces the target. Position
    // and rotation have separate flags, so either can be queued alone.
    _movePosition = p;
    _hasMovePosition = true;
}

void RigidBody::MoveRotation(Quaternion q) {
    _moveRotation = q;
    _hasMoveRotation = true;
}

void RigidBody::AddForce(Vector3 force, ForceMode mode) {
    if (_isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            // Continuous modes add up until the step applies them, with mass-dependent forces and
            // accelerations kept apart.
            _force += force;
            break;
        case ForceMode::Acceleration:
            _acceleration += force;
            break;
        case ForceMode::Impulse:
            // Acts at once and goes through SetVelocity, so it respects frozen axes, wakes the
            // body and also works before the body is built. An impulse of 10 on a mass of 2 adds a
            // speed of 5.
            SetVelocity(Velocity() + force / _mass);
            break;
        case ForceMode::VelocityChange:
            SetVelocity(Velocity() + force);
            break;
    }
}

void RigidBody::AddTorque(Vector3 torque, ForceMode mode) {
    if (_isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration:
            _torque += torque;
            break;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange:
            SetAngularVelocity(AngularVelocity() + torque);
            break;
    }
}

bool RigidBody::IsSleeping() const {
    // A Bullet body that merely wants to deactivate still counts as active, so this turns true
    // only once it really sleeps.
    return _body ? !_body->isActive() : _wantSleep;
}

void RigidBody::Sleep() {
    _wantSleep = true;
    if (_body) {
        // The speeds are cleared so that the body does not resume its old motion when woken.
        _body->setLinearVelocity(btVector3(0, 0, 0));
        _body->setAngularVelocity(btVector3(0, 0, 0));
        _body->setActivationState(ISLAND_SLEEPING);
    }
}

void RigidBody::WakeUp() {
    _wantSleep = false;
    if (_body) _body->activate(true);
}

}  // namespace Engine
