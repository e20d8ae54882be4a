#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

void Canvas::VisitFields(FieldVisitor& v) {
    v.Field("_sortingOrder", _sortingOrder);
}

void Canvas::Enabled() {
    UiSystem::Register(*this);
}

void Canvas::Disabled() {
    UiSystem::Unregister(*this);
}

Rect Canvas::PixelRect() const {
    return Screen::SafeArea();
}

float Canvas::ScaleFactor() const {
    return ScaleFactorFor(PixelRect());
}

float Canvas::ScaleFactorFor(const Rect& r) {
    // By the shorter side, so a landscape screen is as readable as a portrait one; and no larger
    // than leaves the layout its room along the longer side, so nothing is clipped.
    const float shorter = std::min(r.width, r.height), longer = std::max(r.width, r.height);
    return std::max(1e-6f, std::min(shorter / ReferenceResolution.x, longer / MinimumLongSide));
}

Vector2 Canvas::Size() const {
    const Rect r = PixelRect();
    return Vector2(r.width, r.height) / ScaleFactor();
}

void Canvas::UpdateLayout() {
    Transform& t = GetTransform();
    const Rect r = PixelRect();
    const Runtime* runtime = GetScene().GetRuntime();
    Settled now;
    if (runtime) {
        now = {runtime->StructureEpoch(), t.Version(), r};
        if (_settled && now == _settledAt) return;
    }
    const Vector3 center(r.Center(), 0);
    const float s = ScaleFactor();
    bool moved = false;
    if (t.Position() != center) {
        t.SetPosition(center);
        moved = true;
    }
    if (t.Rotation() != QuaternionIdentity) {
        t.SetRotation(QuaternionIdentity);
        moved = true;
    }
    if (t.LocalScale() != Vector3(s, s, 1)) {
        t.SetLocalScale({s, s, 1});
        moved = true;
    }
    // After a move the next layout checks again: a pose set through a parent may not read back
    // exactly as it was set.
    _settled = runtime && !moved;
    _settledAt = now;
}

}  // namespace Engine
