#pragma once
// Drags its scene object parallel to a PlanarConstraint's plane by the finger's travel across
// that plane. Without a body it sets the transform every frame; with a 3D (preferred) or 2D
// rigid body it moves the body, made kinematic, in the physics step. The position is always
// taken relative to the plane's transform, so the object follows that transform.

#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"
#include "toolkit/controls/ATouchListener.h"
#include "toolkit/experimental/PlanarConstraint.h"

namespace Engine {
class RigidBody2D;
}  // namespace Engine

namespace Orlemby::Experimental {

class PlanarMovementController : public Controls::ATouchListener {
public:
    PlanarMovementController();

    // Called after each position update: every frame without a body, every physics step with
    // one, also when nothing moved.
    Engine::Sink<> OnPositionUpdated() { return _onPositionUpdated; }

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Created() override;
    void TouchDown() override;
    void TouchMoved() override;
    void Frame() override;
    void PhysicsStep() override;

private:
    bool Project(Engine::Vector2 pixel, Engine::Vector3& result) const;
    Engine::Vector3 ApplyMotion();
    void Finalise();

    Engine::Event<> _onPositionUpdated;
    Engine::Ref<PlanarConstraint> _plane;
    bool _useMovePosition = true;
    bool _snapToFinger = false;
    float _sensitivity = 1;
    Engine::Ref<Engine::RigidBody> _rb;
    Engine::Ref<Engine::RigidBody2D> _rb2d;
    Engine::Vector3 _deltaPos{0};  // collected from moves, not yet applied
    Engine::Vector2 _previousPixelPos{0};
    Engine::Vector3 _offsetFromPlaneOrigin{0};
};

}  // namespace Orlemby::Experimental
