#pragma once
// Moves a character with a rigid body and a collider over uneven ground: each physics step eases
// the horizontal velocity toward the wanted one (separate rates for speeding up and stopping),
// follows the slope it stands on, applies its own gravity in the air and limits the fall speed.
// Whether it stands on ground comes from the normals of the contacts the physics reports.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/RigidBody.h"

namespace Orlemby::Controls {

class SimpleCharacterController : public Engine::Component {
public:
    SimpleCharacterController();

    // Heads horizontally along direction (its y is dropped) at speedPercentage (0..1) of full speed.
    void Move(Engine::Vector3 direction, float speedPercentage);
    // Slows to rest; the direction and speed percentage are kept for the next Move.
    void Stop();
    void Teleport(Engine::Vector3 position, Engine::Vector3 direction, bool resetVelocity);

    float BaseSpeed() const { return _baseSpeed; }
    void SetBaseSpeed(float value);
    float MaxDownwardVelocity() const { return _maxDownwardVelocity; }
    void SetMaxDownwardVelocity(float value);
    Engine::Vector3 TargetDirection() const { return _targetDirection; }
    bool IsGrounded() const { return _groundContactCount > 0; }
    Engine::Vector3 GroundNormal() const { return _groundNormal; }
    Engine::RigidBody* Body() const { return _rb.Get(); }

    // Raised at the end of each physics step, while this step's ground information still holds.
    Engine::Sink<> OnFixedUpdateCompleted() { return _onFixedUpdateCompleted; }

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Created() override;
    void PhysicsStep() override;
    void CollisionEnter(const Engine::Collision& collision) override;
    void CollisionStay(const Engine::Collision& collision) override;

private:
    void EvaluateCollision(const Engine::Collision& collision);

    Engine::Event<> _onFixedUpdateCompleted;
    float _baseSpeed = 5;  // units/s
    float _secondsToBaseSpeed = 0.15f;
    float _secondsToStop = 0.1f;
    float _directionChangeSnappiness = 0.9f;  // a cosine
    float _maxDownwardVelocity = 15;          // units/s
    float _gravity = -30;                     // units/s², while airborne
    float _maxGroundAngle = 50;               // degrees
    std::shared_ptr<Engine::PhysicsMaterial> _physicMaterial;
    float _defaultDynamicFriction = 0;
    float _defaultStaticFriction = 0;
    float _defaultBounciness = 0;
    Engine::PhysicsMaterialCombine _defaultFrictionCombine = Engine::PhysicsMaterialCombine::Minimum;
    Engine::PhysicsMaterialCombine _defaultBounceCombine = Engine::PhysicsMaterialCombine::Minimum;

    Engine::Vector3 _targetDirection{0, 0, 1};
    Engine::Vector3 _groundNormal{0, 1, 0};
    Engine::Ref<Engine::RigidBody> _rb;
    Engine::Ref<Engine::Collider> _collider;
    bool _accelerating = false;
    int32_t _groundContactCount = 0;
    float _minGroundDotProduct = 0;
    float _speedPercentage = 0;
};

}  // namespace Orlemby::Controls
