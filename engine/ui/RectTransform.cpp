/*
 * Lays a UI element out inside its parent and keeps its Transform in step. Linked finds the canvas
 * and parent, ParentRect and AnchorReference turn the anchors into a point in the parent's space,
 * and Sync reconciles that point with the Transform in both directions. ScreenRect builds on all
 * of these and caches its result under a key of change counters, so any new layout input must move
 * one of them.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Context.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace Engine {

void RectTransform::VisitFields(FieldVisitor& v) {
    ++EditCount();  // a load or an inspector may write any of them
    v.Field("_anchorMin", _anchorMin);
    v.Field("_anchorMax", _anchorMax);
    v.Field("_pivot", _pivot);
    v.Field("_sizeDelta", _sizeDelta);
    v.Field("_anchoredPosition", _anchoredPosition);
}

const RectTransform::Links& RectTransform::Linked() const {
    if (_linksStamp.Holds(*this)) return _links;
    _links = {};
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (Canvas* c = t->Object().GetComponent<Canvas>()) {
            _links.canvas = c;
            break;
        }
    if (const Transform* parent = GetTransform().Parent()) {
        _links.parentCanvas = parent->Object().GetComponent<Canvas>();
        _links.parentRect = parent->Object().GetComponent<RectTransform>();
    }
    _linksStamp.Stamp(*this);
    return _links;
}

Canvas* RectTransform::GetCanvas() const {
    return Linked().canvas;
}

bool RectTransform::ParentRect(Rect& rect) const {
    const Links& links = Linked();
    // A canvas on the parent wins over a RectTransform there. Its rectangle is centred on the
    // origin: a size of 1920 x 1080 gives x -960 and y -540.
    if (Canvas* canvas = links.parentCanvas) {
        const Vector2 size = canvas->Size();
        rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
        return true;
    }
    if (const RectTransform* r = links.parentRect) {
        rect = r->LocalRect();
        return true;
    }
    return false;
}

Rect RectTransform::LocalRect() const {
    Rect parent;
    Vector2 size = _sizeDelta;
    // With a parent 800 wide, anchors 0 and 1 and a size delta of -20, the width is 780; a pivot
    // of 0.5 then puts x at -390.
    if (ParentRect(parent)) size += Vector2(parent.width, parent.height) * (_anchorMax - _anchorMin);
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    Rect parent;
    if (!ParentRect(parent)) return {0, 0};
    // The pivot picks the point between the anchors: 0.25 and 0.75 with pivot 0.5 give 0.5, the
    // middle of the parent.
    const Vector2 anchor = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    return Vector2(parent.x, parent.y) + Vector2(parent.width, parent.height) * anchor;
}

void RectTransform::Sync() const {
    if (const RectTransform* r = Linked().parentRect) r->Sync();
    auto* self = const_cast<RectTransform*>(this);
    Transform& t = self->GetTransform();
    const Vector3 local = t.LocalPosition();
    // Other code moved the transform since the last layout. The old reference is used because the
    // move was made against it: reference 100 and local 130 give an anchored position of 30, which
    // then holds even if the reference changes. Before the first layout the stored anchored
    // position counts instead.
    if (_synced && Vector2(local) != _lastLocal) self->_anchoredPosition = Vector2(local) - _lastReference;
    const Vector2 reference = AnchorReference();
    const Vector2 wanted = reference + _anchoredPosition;
    if (Vector2(local) != wanted || !_synced) t.SetLocalPosition({wanted, local.z});
    _lastLocal = wanted;
    _lastReference = reference;
    _synced = true;
}

Vector2 RectTransform::AnchoredPosition() const {
    Sync();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    // Takes in any direct move first. Otherwise the second Sync would see the transform differ
    // from _lastLocal and overwrite p.
    Sync();
    _anchoredPosition = p;
    ++EditCount();
    Sync();
}

void RectTransform::Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
                        Vector2 sizeDelta) {
    Sync();
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _pivot = pivot;
    _sizeDelta = sizeDelta;
    _anchoredPosition = anchoredPosition;
    ++EditCount();
    Sync();
}

namespace {
struct LayoutEditCount {
    uint64_t edits = 0;
};
}  // namespace

// One count for all elements of the context, so an edit to one of them outdates every cached
// screen rectangle.
uint64_t& RectTransform::EditCount() {
    return Context::Current().Get<LayoutEditCount>().edits;
}

bool RectTransform::ScreenKeyNow(ScreenKey& key) const {
    const Runtime* runtime = GetScene().GetRuntime();
    if (!runtime) return false;  // outside a runtime nothing is kept
    key = {EditCount(), runtime->StructureEpoch(), GetTransform().Version(), Screen::SafeArea()};
    return true;
}

Rect RectTransform::ScreenRect() const {
    if (Canvas* canvas = GetCanvas()) canvas->UpdateLayout();
    ScreenKey key;
    if (_screenKnown && ScreenKeyNow(key) && key == _screenKey) return _screen;
    Sync();
    const Rect local = LocalRect();
    const Transform& t = GetTransform();
    Vector2 lo(Math::Infinity), hi(-Math::Infinity);
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of i picks the right side and bit 1 the top, so the four values visit the four
        // corners.
        const Vector3 corner(i & 1 ? local.XMax() : local.x, i & 2 ? local.YMax() : local.y, 0);
        const Vector2 p(t.TransformPoint(corner));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    _screen = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    // Keyed by what the layout left: Sync may have written transforms up the chain.
    _screenKnown = ScreenKeyNow(_screenKey);
    return _screen;
}

}  // namespace Engine
