/*
 * Turns a camera so that a followed target is seen at the centre of the screen band which two
 * lists of interface rectangles leave open. FreeBand narrows the camera's pixel rectangle,
 * AimPixel takes the centre of the result, and LateFrame turns that pixel into an angle and writes
 * the camera's rotation. The camera's position is only read, so it has to be final for the frame
 * before LateFrame runs.
 */
#include "game/CameraFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/miscellaneous/Follow.h"

void CameraFraming::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_camera", _camera);
    v.Field("_follow", _follow);
    v.Field("_top", _top);
    v.Field("_bottom", _bottom);
    v.Field("_aimHeight", _aimHeight);
}

// Active top rectangles pull the upper edge down to their bottom, active bottom ones push the
// lower edge up to their top. In a view from 0 to 1000, a top box starting at 900 and a bottom box
// ending at 200 leave {200, 900}.
Engine::Vector2 CameraFraming::FreeBand() const {
    const Engine::Camera* camera = _camera.Get();
    if (!camera) return {0, 0};
    const Engine::Rect view = camera->PixelRect();
    float lower = view.y, upper = view.YMax();
    for (const auto& ref : _top)
        if (const Engine::RectTransform* r = ref.Get(); r && r->Object().ActiveInHierarchy())
            upper = std::min(upper, r->ScreenRect().y);
    for (const auto& ref : _bottom)
        if (const Engine::RectTransform* r = ref.Get(); r && r->Object().ActiveInHierarchy())
            lower = std::max(lower, r->ScreenRect().YMax());
    if (upper <= lower) return {view.y, view.YMax()};  // a HUD taller than the screen: the middle
    return {lower, upper};
}

Engine::Vector2 CameraFraming::AimPixel() const {
    const Engine::Camera* camera = _camera.Get();
    if (!camera) return {0, 0};
    const Engine::Vector2 band = FreeBand();
    const Engine::Rect view = camera->PixelRect();
    return {view.x + view.width / 2, (band.x + band.y) / 2};
}

void CameraFraming::LateFrame() {
    Engine::Camera* camera = _camera.Get();
    const Orlemby::Miscellaneous::Follow* follow = _follow.Get();
    const Engine::Transform* target = follow ? follow->Target() : nullptr;
    if (!camera || !target || camera->Orthographic()) return;
    const Engine::Rect view = camera->PixelRect();
    // The height is a divisor below.
    if (view.height <= 0) return;
    Engine::Transform& eye = camera->GetTransform();
    const Engine::Vector3 body = target->Position() + Engine::Vector3{0, _aimHeight, 0};
    const Engine::Vector3 toBody = body - eye.Position();
    // A camera sitting on the body has no direction to normalize.
    if (Engine::Math::SqrMagnitude(toBody) < 1e-6f) return;
    const Engine::Vector3 d = Engine::Math::Normalize(toBody);
    // The body is to be seen this far above the view's middle, as an angle off the view's axis.
    const float share = (AimPixel().y - (view.y + view.height / 2)) / (view.height / 2);
    // Screen offset goes with the tangent of the angle, hence tan and atan. A band of 200 to 900
    // in a view of 1000 gives share (550 - 500) / 500 = 0.1; at a 60 degree field of view that is
    // atan(0.1 * 0.577), about 3.3 degrees.
    const float halfHeight = std::tan(camera->FieldOfView() * 0.5f * Engine::Math::Deg2Rad);
    const float above = std::atan(share * halfHeight) * Engine::Math::Rad2Deg;
    const Engine::Vector3 right = glm::cross(Engine::Vectors::Up, d);
    if (Engine::Math::SqrMagnitude(right) < 1e-6f) return;  // straight down: no pitch to take
    // Turning the axis down from the body about the camera's right puts the body above it.
    const Engine::Vector3 forward = Engine::Math::AngleAxis(above, Engine::Math::Normalize(right)) * d;
    eye.SetRotation(Engine::Math::LookRotation(forward, Engine::Vectors::Up));
}
