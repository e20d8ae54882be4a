#include "toolkit/controls/SwerveFilter.h"

#include "engine/math/Math.h"
#include "engine/render/Camera.h"

namespace Orlemby::Controls {

SwerveFilter::SwerveFilter() {
    _onSwerve.Add([] {});
}

void SwerveFilter::VisitFields(Engine::FieldVisitor& v) {
    ATouchListener::VisitFields(v);
    v.Field("_direction", _direction);
    v.Field("_maxViewportRange", _maxViewportRange);
    v.Field("_value", _value);
}

void SwerveFilter::TouchMoved() {
    const Controls::TouchManager& manager = *TouchManager();
    const Engine::Camera& camera = *manager.Camera();
    const Engine::Vector2 delta = manager.DeltaPixelPosition();
    // A travel, not a point: subtract the origin's image so a camera whose viewport does not
    // start at the screen's corner converts it the same way.
    const Engine::Vector3 d =
        camera.ScreenToViewportPoint({delta.x, delta.y, 0}) - camera.ScreenToViewportPoint({0, 0, 0});
    const float s = _direction == Direction::Horizontal ? d.x : d.y;
    _value = Engine::Math::Clamp(_value + s / _maxViewportRange, 0.0f, 1.0f);
    _onSwerve.Invoke();
}

}  // namespace Orlemby::Controls
