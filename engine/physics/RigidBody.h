#pragma once
// RigidBody: a body simulated by the scene's physics world. The body is authoritative: after each
// step its transform follows it (blended between the last two steps when interpolating); a
// transform moved by other code teleports the body before the next step.

#include <memory>
#include <vector>

#include "engine/core/Component.h"

class btRigidBody;
class btCollisionShape;

namespace Engine {

class Collider;
class PhysicsWorld;

enum class RigidBodyInterpolation { None = 0, Interpolate = 1 };

enum class ForceMode {
    Force = 0,           // mass-dependent, spread over the step
    Impulse = 1,         // mass-dependent, at once
    VelocityChange = 2,  // mass-independent, at once
    Acceleration = 5,    // mass-independent, spread over the step
};

enum class RigidBodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = (1 << 1) | (1 << 2) | (1 << 3) | (1 << 4) | (1 << 5) | (1 << 6),
};
inline RigidBodyConstraints operator|(RigidBodyConstraints a, RigidBodyConstraints b) {
    return static_cast<RigidBodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline RigidBodyConstraints operator&(RigidBodyConstraints a, RigidBodyConstraints b) {
    return static_cast<RigidBodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
inline bool HasFlag(RigidBodyConstraints set, RigidBodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

class RigidBody final : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    float Mass() const { return _mass; }
    void SetMass(float mass);
    float Drag() const { return _drag; }
    void SetDrag(float drag) { _drag = drag < 0 ? 0 : drag; }
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag) { _angularDrag = drag < 0 ? 0 : drag; }
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    RigidBodyInterpolation Interpolation() const { return _interpolation; }
    void SetInterpolation(RigidBodyInterpolation mode) { _interpolation = mode; }
    RigidBodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidBodyConstraints constraints);
    bool FreezeRotation() const { return HasFlag(_constraints, RigidBodyConstraints::FreezeRotation); }
    void SetFreezeRotation(bool freeze);

    Vector3 Velocity() const;
    void SetVelocity(Vector3 v);
    // Radians per second.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 w);

    // The body's pose (world space); writing teleports it.
    Vector3 Position() const;
    void SetPosition(Vector3 p);
    Quaternion Rotation() const;
    void SetRotation(Quaternion q);
    // Kinematic move: the body arrives at the pose in the next step, pushing what is in its way.
    // A dynamic body is moved there at the next step.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void VisitFields(FieldVisitor& v) override;

protected:
    void Enabled() override;
    void Disabled() override;

private:
    friend class PhysicsWorld;
    float _mass = 1;
    float _drag = 0;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidBodyInterpolation _interpolation = RigidBodyInterpolation::None;
    RigidBodyConstraints _constraints = RigidBodyConstraints::None;

    // State kept until the world has built the body, and per-step accumulators.
    Vector3 _velocity{0};
    Vector3 _angularVelocity{0};
    Vector3 _force{0};         // per unit of mass when accumulated as acceleration
    Vector3 _acceleration{0};  // mass-independent, this step
    Vector3 _torque{0};
    bool _hasMovePosition = false, _hasMoveRotation = false;
    Vector3 _movePosition{0};
    Quaternion _moveRotation{1, 0, 0, 0};
    bool _wantSleep = false;

    // World bookkeeping.
    PhysicsWorld* _world = nullptr;
    std::unique_ptr<btRigidBody> _body;
    std::unique_ptr<btCollisionShape> _compound;  // when it has several colliders or offsets
    std::unique_ptr<btCollisionShape> _placeholder;
    std::vector<Collider*> _colliders;  // child shape index -> collider
    bool _dirty = true;
    uint64_t _writtenVersion = ~0ull;  // transform version after the world last wrote it
    Vector3 _previousPosition{0}, _currentPosition{0};
    Quaternion _previousRotation{1, 0, 0, 0}, _currentRotation{1, 0, 0, 0};
};

}  // namespace Engine
