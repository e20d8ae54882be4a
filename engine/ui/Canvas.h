#pragma once
// Canvas: the root of a piece of screen-space UI; enabled = shown. Its layout is a 1080 x 1920
// reference screen scaled by the safe area's shorter side, so landscape reads as well as
// portrait, and no more than keeps MinimumLongSide units along the longer side, so a squarish
// screen still holds the whole layout; one canvas unit is ScaleFactor() pixels. The canvas places its own
// transform at the safe area's centre with that scale, so the world positions of UI elements are screen
// pixels. Canvases draw after the cameras, in sorting order (then creation order).

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace Engine {

class Scene;

class Canvas final : public Component {
public:
    static constexpr Vector2 ReferenceResolution{1080, 1920};
    // Units the layout needs along the longer side: what a 1080-unit-wide layout fills when its
    // window is 2:3 (360 x 540, the smallest the game's window goes).
    static constexpr float MinimumLongSide = 1620;

    void VisitFields(FieldVisitor& v) override;

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // Pixels per canvas unit for the current screen.
    float ScaleFactor() const;
    // Pixels per canvas unit for a canvas laid over this safe area.
    static float ScaleFactorFor(const Rect& pixels);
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
    // What the last layout that found nothing to move saw (the structure epoch, the transform's
    // version, the safe area): while all three stay, there is still nothing to move.
    struct Settled {
        uint64_t structure = 0;
        uint64_t transform = 0;
        Rect pixels;
        friend bool operator==(const Settled&, const Settled&) = default;
    };
    bool _settled = false;
    Settled _settledAt;
};

}  // namespace Engine
