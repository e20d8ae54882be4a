#pragma once
// Keeps the character the camera follows near the middle of the part of the screen that the HUD
// leaves free, between its top row and its bottom boxes: each LateFrame, after the follow has
// moved the camera, the camera is turned (pitch only, no roll) so that the target's body is seen
// at the middle of that band. The band is measured from the HUD's rectangles every frame, so a
// resize or a turn to landscape is followed.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace Engine {
class Camera;
class RectTransform;
}  // namespace Engine
namespace Orlemby::Miscellaneous {
class Follow;
}

class CameraFraming : public Engine::Component {
public:
    // The free band's lower and upper edge, screen pixels from the bottom.
    Engine::Vector2 FreeBand() const;
    // Where on the screen the target's body is aimed at (pixels, bottom-left origin).
    Engine::Vector2 AimPixel() const;

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void LateFrame() override;

private:
    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<Orlemby::Miscellaneous::Follow> _follow;
    std::vector<Engine::Ref<Engine::RectTransform>> _top;     // the HUD's top row
    std::vector<Engine::Ref<Engine::RectTransform>> _bottom;  // the HUD's bottom boxes
    float _aimHeight = 0.9f;                                  // the body's middle above the feet, units
};
