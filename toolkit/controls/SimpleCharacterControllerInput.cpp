/*
 * Turns finger drags into Move and Stop calls on the character's controller. A touch down sets the
 * target marker near the character, each movement shifts it by the finger's travel on the input
 * plane, and a touch up hides it. The marker's local position is what carries the drag from one
 * event to the next.
 */
#include "toolkit/controls/SimpleCharacterControllerInput.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "toolkit/controls/SimpleCharacterController.h"
#include "toolkit/extensions/CameraExtensions.h"

namespace Orlemby::Controls {

using Engine::Vector2;
using Engine::Vector3;
namespace Math = Engine::Math;

void SimpleCharacterControllerInput::VisitFields(Engine::FieldVisitor& v) {
    ATouchListener::VisitFields(v);
    v.Field("_inputPlaneOrigin", _inputPlaneOrigin);
    v.Field("_stopOnTouchUp", _stopOnTouchUp);
    v.Field("_target", _target);
    v.Field("_useMaxTargetExtension", _useMaxTargetExtension);
    v.Field("_maxTargetExtension", _maxTargetExtension);
    v.Field("_sensitivity", _sensitivity);
    v.Field("_startMovingOnTouchDown", _startMovingOnTouchDown);
}

void SimpleCharacterControllerInput::Created() {
    // The base goes first because it finds the TouchManager that Enabled requires.
    ATouchListener::Created();
    _controller = GetComponent<SimpleCharacterController>();
    if (!_controller)
        throw std::runtime_error("SimpleCharacterControllerInput on '" + Name() +
                                 "' needs a SimpleCharacterController");
    if (!_target)
        throw std::runtime_error("SimpleCharacterControllerInput on '" + Name() + "' has no _target");
    if (!_inputPlaneOrigin)
        throw std::runtime_error("SimpleCharacterControllerInput on '" + Name() +
                                 "' has no _inputPlaneOrigin");
    _target->Object().SetActive(false);
}

void SimpleCharacterControllerInput::Disabled() {
    ATouchListener::Disabled();
    // Once unsubscribed, no touch up can arrive to stop the character, so it is stopped here.
    if (_controller) _controller->Stop();
}

Vector3 SimpleCharacterControllerInput::TargetOffset() const {
    return _target->Position() - GetTransform().Position();
}

bool SimpleCharacterControllerInput::Configured() const {
    return _target && _controller && _inputPlaneOrigin;
}

void SimpleCharacterControllerInput::TouchDown() {
    if (!Configured()) return;  // reported at Created
    // Puts the target one unit away in the direction it already had, so an offset of (0, 0, 3)
    // becomes (0, 0, 1) and an earlier long drag does not carry over.
    _target->SetLocalPosition(Math::Normalize(TargetOffset()));
    // Full speed toward the target at once, whatever _startMovingOnTouchDown says.
    _controller->Move(TargetOffset(), 1);
    _target->Object().SetActive(true);
}

void SimpleCharacterControllerInput::TouchMoved() {
    if (!Configured()) return;
    const Controls::TouchManager& manager = *TouchManager();
    const Engine::Plane plane(_inputPlaneOrigin->Up(), _inputPlaneOrigin->Position());
    const Vector2 previous = manager.PreviousPixelPos();
    const Vector2 current = manager.CurrentPixelPosition();
    Vector3 a, b;
    // Both finger positions are projected through the camera as it stands now, so the camera's own
    // motion between frames does not count as travel. If either projection fails, the target and
    // the last Move stay as they were.
    if (!Extensions::CameraExtensions::ScreenToPlanePoint(*manager.Camera(), {previous.x, previous.y, 0},
                                                          plane, a)) {
        Engine::Log::Warning("Can't project PreviousPixelPosition on input plane.", this);
        return;
    }
    if (!Extensions::CameraExtensions::ScreenToPlanePoint(*manager.Camera(), {current.x, current.y, 0}, plane,
                                                          b)) {
        Engine::Log::Warning("Can't project CurrentPixelPosition on input plane.", this);
        return;
    }
    _target->Object().SetActive(true);

    // Only the world x and z of the finger's travel count.
    Vector3 p = _target->LocalPosition() + Vector3((b.x - a.x) * _sensitivity, 0, (b.z - a.z) * _sensitivity);
    // With a limit of 2, an offset of (3, 0, 4) has squared length 25 against 4 and is cut to
    // (1.2, 0, 1.6).
    if (_useMaxTargetExtension && Math::SqrMagnitude(p) > _maxTargetExtension * _maxTargetExtension) {
        // The test measures the full length, the cut only the horizontal part.
        const Vector3 flat = Math::Normalize(Vector3(p.x, 0, p.z)) * _maxTargetExtension;
        p = {flat.x, p.y, flat.z};
    }
    _target->SetLocalPosition(p);
    _target->SetForward(p);

    // With no extension authored every offset is beyond it: full speed, and no 0 / 0.
    const float length = Math::Magnitude(p);
    // With an extension of 2, a length of 1 gives half speed. Without the cap a length of 3 gives
    // 1.5, which Move clamps to 1.
    const float speed = _startMovingOnTouchDown   ? 1.0f
                        : _maxTargetExtension > 0 ? length / _maxTargetExtension
                                                  : (length > 0 ? 1.0f : 0.0f);
    // Read after the target has moved, so this frame's travel already steers the character.
    _controller->Move(TargetOffset(), speed);
}

void SimpleCharacterControllerInput::TouchUp() {
    if (!Configured()) return;
    _target->Object().SetActive(false);
    // When the flag is off, the character keeps running with the last direction and speed.
    if (_stopOnTouchUp) _controller->Stop();
}

}  // namespace Orlemby::Controls
