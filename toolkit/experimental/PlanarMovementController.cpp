/*
 * Collects finger travel as a world-space displacement and applies it once per update. TouchDown
 * notes the starting pixel, TouchMoved adds to _deltaPos, ApplyMotion folds that into the offset
 * from the plane's origin, and Finalise clears it and notifies subscribers. Frame or PhysicsStep
 * does the applying, depending on whether a body was found, so the same travel is not applied
 * twice.
 */
#include "toolkit/experimental/PlanarMovementController.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/RigidBody2D.h"
#include "toolkit/extensions/CameraExtensions.h"

namespace Orlemby::Experimental {

using Engine::Vector2;
using Engine::Vector3;

PlanarMovementController::PlanarMovementController() {
    _onPositionUpdated.Add([] {});
}

void PlanarMovementController::VisitFields(Engine::FieldVisitor& v) {
    ATouchListener::VisitFields(v);
    v.Field("_plane", _plane);
    v.Field("_useMovePosition", _useMovePosition);
    v.Field("_snapToFinger", _snapToFinger);
    v.Field("_sensitivity", _sensitivity);
}

void PlanarMovementController::Created() {
    ATouchListener::Created();
    if (!_plane) throw std::runtime_error("PlanarMovementController on '" + Name() + "' has no _plane");
    _rb = GetComponent<Engine::RigidBody>();
    if (_rb) {
        // A kinematic body is not pushed by forces or collisions, which would compete with the
        // positions set here.
        _rb->SetIsKinematic(true);
        _rb->SetUseGravity(false);
    }
    _rb2d = GetComponent<Engine::RigidBody2D>();
    if (_rb2d) _rb2d->SetIsKinematic(true);
    // Starts the object where it stands. A height above the plane is kept, since drags add only
    // travel within the plane.
    _offsetFromPlaneOrigin = GetTransform().Position() - _plane->GetTransform().Position();
}

bool PlanarMovementController::Project(Vector2 pixel, Vector3& result) const {
    return Extensions::CameraExtensions::ScreenToPlanePoint(*TouchManager()->Camera(), {pixel.x, pixel.y, 0},
                                                            _plane->Plane(), result);
}

void PlanarMovementController::TouchDown() {
    if (!_plane) return;  // reported at Created
    const Vector2 current = TouchManager()->CurrentPixelPosition();
    if (_snapToFinger) {
        Vector3 point;
        if (!Project(current, point)) {
            Engine::Log::Warning(
                "Can't project PreviousPixelPos on _movementPlane, are you casting parallel lines?", this);
            return;
        }
        // Replaces the offset, so the next update puts the object on the plane under the finger
        // and drops any height above it.
        _offsetFromPlaneOrigin = point - _plane->GetTransform().Position();
    }
    _previousPixelPos = current;
}

void PlanarMovementController::TouchMoved() {
    if (!_plane) return;
    const Vector2 current = TouchManager()->CurrentPixelPosition();
    Vector3 a, b;
    // The old pixel is projected again instead of keeping its world point, so a camera or plane
    // that moved in between does not count as finger travel.
    if (!Project(_previousPixelPos, a)) {
        Engine::Log::Warning(
            "Can't project PreviousPixelPos on _movementPlane, are you casting parallel lines?", this);
        return;
    }
    // When this pixel misses the plane, _previousPixelPos stays as it was, and the next move that
    // hits covers the whole gap.
    if (!Project(current, b)) {
        Engine::Log::Warning(
            "Can't project CurrentPixelPos on _movementPlane, are you casting parallel lines?", this);
        return;
    }
    _previousPixelPos = current;
    // Summed, because several moves can arrive before one physics step: two of 0.5 at sensitivity
    // 2 add up to 2.
    _deltaPos += (b - a) * _sensitivity;
}

Vector3 PlanarMovementController::ApplyMotion() {
    _offsetFromPlaneOrigin += _deltaPos;
    return _plane->GetTransform().Position() + _offsetFromPlaneOrigin;
}

void PlanarMovementController::Finalise() {
    _deltaPos = Vector3(0);
    _onPositionUpdated.Invoke();
}

void PlanarMovementController::Frame() {
    if (_rb || _rb2d || !_plane) return;
    GetTransform().SetPosition(ApplyMotion());
    Finalise();
}

void PlanarMovementController::PhysicsStep() {
    if ((!_rb && !_rb2d) || !_plane) return;
    const Vector3 position = ApplyMotion();
    // The 3D body comes first; a 2D one is used only without it and takes just x and y.
    if (Engine::RigidBody* rb = _rb.Get()) {
        if (_useMovePosition) {
            rb->MovePosition(position);
        } else {
            rb->SetPosition(position);
        }
    } else if (Engine::RigidBody2D* rb2d = _rb2d.Get()) {
        if (_useMovePosition) {
            rb2d->MovePosition({position.x, position.y});
        } else {
            rb2d->SetPosition({position.x, position.y});
        }
    }
    Finalise();
}

}  // namespace Orlemby::Experimental
