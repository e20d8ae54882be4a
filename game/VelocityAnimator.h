#pragma once
// Switches the character's animator between moving and idle from how far it moved on the ground
// in the last frame, and turns its body toward the direction of motion.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/render/Animator.h"

class VelocityAnimator : public Engine::Component {
public:
    VelocityAnimator();

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Created() override;
    void Frame() override;

private:
    float _rotationSpeed = 8;  // share of the remaining turn per second
    Engine::Ref<Engine::Transform> _meshContainer;
    Engine::Ref<Engine::Animator> _animator;
    float _minDeltaPos = 0.1f;  // ground distance per frame above which the character moves
    Engine::Vector3 _previousPos{0};
    Engine::Quaternion _targetRot{0, 0, 0, 0};
    int _idleTrigger;
    int _walkTrigger;
};
