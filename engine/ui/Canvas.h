#pragma once
// Canvas: the root of a piece of screen-space UI; enabled = shown. Its layout is a 1080 x 1920
// reference screen scaled by the safe area's shorter side (and, in either orientation, no more
// than fits the reference's 1920 along the longer side), so landscape reads as well as portrait;
// one canvas unit is ScaleFactor() pixels. The canvas places its own transform at the safe
// area's centre with that scale, so the world positions of UI elements are screen pixels.
// Canvases draw after the cameras, in sorting order (then creation order).

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace Engine {

class Scene;

class Canvas final : public Component {
public:
    static constexpr Vector2 ReferenceResolution{1080, 1920};

    void VisitFields(FieldVisitor& v) override;

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // Pixels per canvas unit for the current screen.
    float ScaleFactor() const;
    // Size of the canvas in canvas units (the safe area divided by the scale).
    Vector2 Size() const;
    // The safe area in pixels.
    Rect PixelRect() const;
    // Places the canvas transform for the current screen (the pipeline does it every frame;
    // layout queries do it too).
    void UpdateLayout();

protected:
    void Enabled() override;
    void Disabled() override;

private:
    int _sortingOrder = 0;
};

}  // namespace Engine
