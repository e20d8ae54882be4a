#pragma once
// Moves its object in a commanded direction, accelerating linearly to a top speed and
// decelerating linearly to a halt, optionally turning to face the direction at a bounded turn
// per update. It drives the object's rigid body in physics steps when there is one, and its
// transform every frame otherwise.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"

namespace Orlemby::Miscellaneous {

class Motor final : public Engine::Component {
public:
    void VisitFields(Engine::FieldVisitor& v) override {
        v.Field("_speed", _speed);
        v.Field("_secondsToSpeed", _secondsToSpeed);
        v.Field("_secondsToStop", _secondsToStop);
        v.Field("_forwardAllign", _forwardAllign);
        v.Field("_moveAlongForward", _moveAlongForward);
        v.Field("_maxDegreesDelta", _maxDegreesDelta);
        v.Field("_freezePositionX", _freezePositionX);
        v.Field("_freezePositionY", _freezePositionY);
        v.Field("_freezePositionZ", _freezePositionZ);
    }
    void Validated() override;

    // Top speed, units per second; the setters store max(0, value).
    float Speed() const { return _speed; }
    void SetSpeed(float value);
    float SecondsToSpeed() const { return _secondsToSpeed; }
    void SetSecondsToSpeed(float value);
    float SecondsToStop() const { return _secondsToStop; }
    void SetSecondsToStop(float value);
    bool ForwardAllign() const { return _forwardAllign; }
    void SetForwardAllign(bool value) { _forwardAllign = value; }
    float CurrentSpeed() const { return _currentSpeed; }

    // World pose of the rigid body when there is one, else of the transform.
    Engine::Vector3 Position() const;
    void SetPosition(Engine::Vector3 value);
    Engine::Quaternion Rotation() const;
    void SetRotation(Engine::Quaternion value);

    // Accelerates along the normalised direction (a change of direction keeps the speed).
    void Move(Engine::Vector3 dir);
    // Decelerates to rest along the last direction.
    void Stop() { _accelerating = false; }

protected:
    void Created() override;
    void Frame() override;
    void PhysicsStep() override;

private:
    Engine::RigidBody* Body() const { return _hasRigidBody ? _rb.Get() : nullptr; }
    Engine::Vector3 GetForward() const;
    Engine::Vector3 UpdatePosition(Engine::Vector3 currentPos, Engine::Vector3 direction);
    void UpdateRotation();
    void Step();

    float _speed = 0;
    float _secondsToSpeed = 0;
    float _secondsToStop = 0;
    bool _forwardAllign = false;
    bool _moveAlongForward = false;
    float _maxDegreesDelta = 0;
    bool _freezePositionX = false;
    bool _freezePositionY = false;
    bool _freezePositionZ = false;
    bool _accelerating = false;
    float _currentSpeed = 0;
    Engine::Vector3 _currentDir{0};
    Engine::Ref<Engine::RigidBody> _rb;
    bool _hasRigidBody = false;
    Engine::Quaternion _targetRot{1, 0, 0, 0};
};

}  // namespace Orlemby::Miscellaneous
