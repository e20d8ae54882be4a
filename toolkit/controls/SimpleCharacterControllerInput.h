#pragma once
// The drag control of a character, like a virtual joystick whose stick is a target marker kept
// next to the character: the finger's travel across a world plane shifts the target, the
// character heads for the target, and the target's distance sets the speed.
//
// The target's local position is taken as its offset from the character, so the target is
// meant to be an unrotated, unscaled child of the character.

#include "engine/core/Ref.h"
#include "toolkit/controls/ATouchListener.h"
#include "toolkit/controls/SimpleCharacterController.h"

namespace Orlemby::Controls {

class SimpleCharacterControllerInput : public ATouchListener {
public:
    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Created() override;
    void Disabled() override;
    void TouchDown() override;
    void TouchMoved() override;
    void TouchUp() override;

private:
    Engine::Vector3 TargetOffset() const;
    bool Configured() const;

    Engine::Ref<Engine::Transform> _inputPlaneOrigin;
    bool _stopOnTouchUp = true;
    Engine::Ref<Engine::Transform> _target;
    bool _useMaxTargetExtension = false;
    float _maxTargetExtension = 1;  // world units; also the distance that means full speed
    float _sensitivity = 1;
    bool _startMovingOnTouchDown = false;
    Engine::Ref<SimpleCharacterController> _controller;
};

}  // namespace Orlemby::Controls
