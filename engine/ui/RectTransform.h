#pragma once
// RectTransform: a UI element's rectangle, laid out inside its parent's rectangle (or the
// canvas's). Anchors are fractions of the parent rectangle; the pivot is a fraction of the
// element's own rectangle. The element's Transform local position is its pivot relative to
// the parent's pivot, in canvas units, as in any transform hierarchy; AnchoredPosition is
// the pivot relative to the anchor reference point and is what stays put when the parent
// (or the screen) changes size. Moving the Transform directly moves the anchored position
// with it, so code may place an element by its world position (screen pixels).

#include "engine/core/Component.h"
#include "engine/core/StructureStamp.h"
#include "engine/math/Types.h"

namespace Engine {

class Canvas;

class RectTransform final : public Component {
public:
    void VisitFields(FieldVisitor& v) override;

    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 a) {
        _anchorMin = a;
        ++EditCount();
    }
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 a) {
        _anchorMax = a;
        ++EditCount();
    }
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 p) {
        _pivot = p;
        ++EditCount();
    }
    // Size beyond the anchors' span (the size itself when both anchors meet).
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 s) {
        _sizeDelta = s;
        ++EditCount();
    }
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    // Sets anchors, pivot, size and anchored position at once.
    void Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
             Vector2 sizeDelta);

    // The rectangle in its own space, relative to its pivot, in canvas units.
    Rect LocalRect() const;
    // The rectangle on screen, in pixels from the bottom left (the bounding box of its
    // corners, should it be rotated). Kept until the layout may have changed.
    Rect ScreenRect() const;
    bool ContainsScreenPoint(Vector2 pixel) const { return ScreenRect().Contains(pixel); }

    // The canvas this element belongs to (nearest up the hierarchy), or nullptr.
    Canvas* GetCanvas() const;

    // Edits of any element's anchors, pivot, size or anchored position so far, in this context:
    // with it, the structure epoch, the transform's version and the safe area unchanged, a
    // screen rectangle is what it was.
    static uint64_t LayoutEdits() { return EditCount(); }

private:
    // The parent's rectangle in the parent's local space, or the canvas's; false if none.
    bool ParentRect(Rect& rect) const;
    Vector2 AnchorReference() const;
    // Brings the transform in line with the anchored position (parents first).
    void Sync() const;
    // The canvas above, and the parent's canvas or rectangle: looked up again only when the
    // scenes' structure has changed.
    struct Links {
        Canvas* canvas = nullptr;
        Canvas* parentCanvas = nullptr;
        const RectTransform* parentRect = nullptr;
    };
    const Links& Linked() const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100, 100};
    Vector2 _anchoredPosition{0, 0};
    // What the last layout wrote, to tell a move of the transform by other code.
    mutable Vector2 _lastLocal{0, 0};
    mutable Vector2 _lastReference{0, 0};
    mutable bool _synced = false;
    mutable Links _links;
    mutable StructureStamp _linksStamp;

    // What the last screen rectangle was worked out from: every input of the layout moves one
    // of these (a setter or a load of any element's rectangle, the structure, a write to a
    // transform up the chain, the safe area the canvases fill).
    struct ScreenKey {
        uint64_t layoutEdits = 0;
        uint64_t structure = 0;
        uint64_t transform = 0;
        Rect safeArea;
        friend bool operator==(const ScreenKey&, const ScreenKey&) = default;
    };
    bool ScreenKeyNow(ScreenKey& key) const;
    mutable bool _screenKnown = false;
    mutable ScreenKey _screenKey;
    mutable Rect _screen;
    // The count LayoutEdits() reads, kept in the context.
    static uint64_t& EditCount();
};

}  // namespace Engine
