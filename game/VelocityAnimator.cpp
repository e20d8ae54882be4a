/*
 * Compares the object's position with that of the previous frame, and from the ground part of the
 * difference sets two opposite animator flags and turns the body. The animator and the body are
 * optional: a missing one is skipped.
 */
#include "game/VelocityAnimator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Animator.h"

VelocityAnimator::VelocityAnimator()
    : _idleTrigger(Engine::Animator::StringToHash("idle")),
      _walkTrigger(Engine::Animator::StringToHash("move")) {}

void VelocityAnimator::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_rotationSpeed", _rotationSpeed);
    v.Field("_meshContainer", _meshContainer);
    v.Field("_animator", _animator);
    v.Field("_minDeltaPos", _minDeltaPos);
}

void VelocityAnimator::Created() {
    // Without this the first frame would measure its step from the origin.
    _previousPos = GetTransform().Position();
}

void VelocityAnimator::Frame() {
    using namespace Engine;
    const Vector3 position = GetTransform().Position();
    Vector3 delta = position - _previousPos;
    // Height is dropped so that falling neither counts as moving nor tilts the body.
    delta.y = 0;

    // One frame's distance, not a speed: the switch point moves with the frame rate.
    const bool moving = Math::Magnitude(delta) > _minDeltaPos;
    if (Animator* animator = _animator.Get()) {
        animator->SetBool(_walkTrigger, moving);
        animator->SetBool(_idleTrigger, !moving);
    }

    const Vector3 direction = Math::Normalize(delta);
    if (!Math::Approximately(direction, Vector3{0})) {
        _targetRot = Math::LookRotation(direction, Vectors::Up);
        // At 60 frames per second the default speed covers 8 / 60, about 0.13, of the remaining
        // turn each frame.
        if (Transform* body = _meshContainer.Get())
            body->SetRotation(Math::Slerp(body->Rotation(), _targetRot, _rotationSpeed * Time::DeltaTime()));
    }
    _previousPos = position;
}
