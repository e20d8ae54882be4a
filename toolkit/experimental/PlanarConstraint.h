#pragma once
// A plane of motion described by a transform: through its position, facing its forward direction.

#include "engine/core/Component.h"
#include "engine/physics/Plane.h"
#include "toolkit/enums/Axis.h"

namespace Orlemby::Experimental {

class PlanarConstraint : public Engine::Component {
public:
    Engine::Plane Plane() const;

    void VisitFields(Engine::FieldVisitor& v) override;
    // Turns the transform so that its forward direction follows _normalOut.
    void Validated() override;

protected:
    void DrawGizmos() override;

private:
    Enums::Axis _normalOut = Enums::Axis::Up;
    float _planeSize = 2;  // side of the drawn square, world units
    Engine::Color _color = Engine::Colors::Green;
};

}  // namespace Orlemby::Experimental
