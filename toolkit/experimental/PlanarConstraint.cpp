/*
 * Derives a plane from the transform, whose forward direction is the normal, and draws it as a
 * square outline. The plane is computed anew at each call, so moving or turning the object changes
 * it at once.
 */
#include "toolkit/experimental/PlanarConstraint.h"

#include "engine/render/Gizmos.h"
#include "toolkit/debug_utilities/MoreGizmos.h"
#include "toolkit/enums/AxisExtensions.h"

namespace Orlemby::Experimental {

Engine::Plane PlanarConstraint::Plane() const {
    const Engine::Transform& t = GetTransform();
    return Engine::Plane(t.Forward(), t.Position());
}

void PlanarConstraint::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_normalOut", _normalOut);
    v.Field("_planeSize", _planeSize);
    v.Field("_color", _color);
}

void PlanarConstraint::Validated() {
    // Replaces a direction set by hand. Up gives forward (0, 1, 0), a horizontal plane.
    GetTransform().SetForward(Enums::AxisExtensions::ToVector3(_normalOut));
}

void PlanarConstraint::DrawGizmos() {
    const Engine::Transform& t = GetTransform();
    // The gizmo colour is shared state, so it is put back for whatever draws next.
    const Engine::Color saved = Engine::Gizmos::GetColor();
    Engine::Gizmos::SetColor(_color);
    // The square as an outline, which reads from both sides of the plane.
    Orlemby::DebugUtilities::MoreGizmos::DrawSquare(t.Position(), t.Rotation(), {_planeSize, _planeSize, 1},
                                                    true);
    Engine::Gizmos::SetColor(saved);
}

}  // namespace Orlemby::Experimental
