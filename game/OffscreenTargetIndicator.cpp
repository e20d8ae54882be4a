/*
 * Places and turns the arrow once per frame. The target is projected to screen pixels, a point on
 * or past an edge is clamped to the screen, and the pointer turns to face outward from the stored
 * centre. A target in view, or none, hides the pointer instead.
 */
#include "game/OffscreenTargetIndicator.h"

#include <stdexcept>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

// Integer halves: a width of 1921 gives 960.
OffscreenTargetIndicator::OffscreenTargetIndicator()
    : _screenCenter(static_cast<float>(Engine::Screen::Width() / 2),
                    static_cast<float>(Engine::Screen::Height() / 2)) {}

void OffscreenTargetIndicator::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_mainCamera", _mainCamera);
    v.Field("_target", _target);
    v.Field("_pointer", _pointer);
}

void OffscreenTargetIndicator::Frame() {
    using namespace Engine;
    RectTransform* pointer = _pointer.Get();
    if (!pointer) throw std::logic_error("OffscreenTargetIndicator: _pointer is not set");
    const Camera* camera = _mainCamera.Get();
    const Transform* target = _target.Get();
    // Nothing to point at (the target is gone, or none is set yet): no arrow.
    if (!camera || !target) {
        pointer->Object().SetActive(false);
        return;
    }

    // A target behind the camera projects to a mirrored point; that case is left as it is.
    const Vector3 s = camera->WorldToScreenPoint(target->Position());
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    // The edges count as off-screen, so a shown arrow's clamped point lies on an edge.
    const bool offScreen = s.x >= width || s.y >= height || s.x <= 0 || s.y <= 0;
    pointer->Object().SetActive(offScreen);
    if (!offScreen) return;

    const float cx = Math::Clamp(s.x, 0.0f, width);
    const float cy = Math::Clamp(s.y, 0.0f, height);
    Transform& t = pointer->GetTransform();
    t.SetPosition({cx, cy, 0});
    // On 1920 by 1080, a target at (2500, 540) clamps to (1920, 540); up is (960, 0), a quarter
    // turn to the right.
    const Vector3 up{cx - _screenCenter.x, cy - _screenCenter.y, 0};
    t.SetRotation(Math::FromToRotation(Vectors::Up, up));
}
