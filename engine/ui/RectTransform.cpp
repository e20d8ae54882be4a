#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace Engine {

void RectTransform::VisitFields(FieldVisitor& v) {
    v.Field("_anchorMin", _anchorMin);
    v.Field("_anchorMax", _anchorMax);
    v.Field("_pivot", _pivot);
    v.Field("_sizeDelta", _sizeDelta);
}

Canvas* RectTransform::GetCanvas() const {
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (Canvas* c = t->Object().GetComponent<Canvas>()) return c;
    return nullptr;
}

bool RectTransform::ParentRect(Rect& rect) const {
    const Transform* parent = GetTransform().Parent();
    if (!parent) return false;
    if (Canvas* canvas = parent->Object().GetComponent<Canvas>()) {
        const Vector2 size = canvas->Size();
        rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
        return true;
    }
    if (const RectTransform* r = parent->Object().GetComponent<RectTransform>()) {
        rect = r->LocalRect();
        return true;
    }
    return false;
}

Rect RectTransform::LocalRect() const {
    Rect parent;
    Vector2 size = _sizeDelta;
    if (ParentRect(parent)) size += Vector2(parent.width, parent.height) * (_anchorMax - _anchorMin);
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

namespace {
Vector2 AnchorReference(const Rect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot) {
    const Vector2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    return Vector2(parent.x, parent.y) + Vector2(parent.width, parent.height) * anchor;
}
}  // namespace

Vector2 RectTransform::AnchoredPosition() const {
    Rect parent;
    const Vector2 local(GetTransform().LocalPosition());
    if (!ParentRect(parent)) return local;
    return local - AnchorReference(parent, _anchorMin, _anchorMax, _pivot);
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    Rect parent;
    Vector2 local = p;
    if (ParentRect(parent)) local += AnchorReference(parent, _anchorMin, _anchorMax, _pivot);
    GetTransform().SetLocalPosition({local, GetTransform().LocalPosition().z});
}

void RectTransform::Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta) {
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _pivot = pivot;
    _sizeDelta = sizeDelta;
    SetAnchoredPosition(anchoredPosition);
}

Rect RectTransform::ScreenRect() const {
    if (Canvas* canvas = GetCanvas()) canvas->UpdateLayout();
    const Rect local = LocalRect();
    const Transform& t = GetTransform();
    Vector2 lo(Math::Infinity), hi(-Math::Infinity);
    for (int i = 0; i < 4; ++i) {
        const Vector3 corner(i & 1 ? local.XMax() : local.x, i & 2 ? local.YMax() : local.y, 0);
        const Vector2 p(t.TransformPoint(corner));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace Engine
