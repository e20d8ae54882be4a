/*
 * Projects the pixel of a touch-down through the touch manager's camera onto _inputPlane, then
 * uses the hit both as the marker's position and as the agent's destination. Created looks up the
 * agent and insists on the marker before any touch can use them.
 */
#include "toolkit/experimental/AgentMovementController.h"

#include <stdexcept>

#include "engine/navigation/NavAgent.h"
#include "toolkit/extensions/CameraExtensions.h"

namespace Orlemby::Experimental {

void AgentMovementController::VisitFields(Engine::FieldVisitor& v) {
    ATouchListener::VisitFields(v);
    v.Field("_target", _target);
    v.Field("_inputPlane.normal", _inputPlane.normal);
    v.Field("_inputPlane.distance", _inputPlane.distance);
}

void AgentMovementController::Created() {
    ATouchListener::Created();
    _agent = GetComponent<Engine::NavAgent>();
    // The exception names the scene object, so a wrong setup can be found from the message.
    if (!_agent) throw std::runtime_error("AgentMovementController on '" + Name() + "' needs a NavAgent");
    if (!_target) throw std::runtime_error("AgentMovementController on '" + Name() + "' has no _target");
}

void AgentMovementController::TouchDown() {
    const Engine::Vector2 pixel = TouchManager()->CurrentPixelPosition();
    Engine::Vector3 point;
    // A touch above the horizon finds no ground: silently nothing.
    if (!Extensions::CameraExtensions::ScreenToPlanePoint(*TouchManager()->Camera(), {pixel.x, pixel.y, 0},
                                                          _inputPlane, point))
        return;
    // Checked again at each touch, since either object may have been destroyed after Created.
    if (!_agent || !_target) return;
    _target->SetPosition(point);
    _agent->SetDestination(point);
}

}  // namespace Orlemby::Experimental
