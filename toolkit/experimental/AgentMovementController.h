#pragma once
// Sends the navigation agent of its scene object to the point of a fixed ground plane where the
// finger touches down. Moves and holds change nothing.

#include "engine/core/Ref.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Plane.h"
#include "toolkit/controls/ATouchListener.h"

namespace Orlemby::Experimental {

class AgentMovementController : public Controls::ATouchListener {
public:
    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Created() override;
    void TouchDown() override;

private:
    Engine::Ref<Engine::Transform> _target;  // marker moved to the chosen destination
    Engine::Ref<Engine::NavAgent> _agent;
    Engine::Plane _inputPlane{Engine::Vectors::Up, 0.1f};  // the plane y = -0.1
};

}  // namespace Orlemby::Experimental
