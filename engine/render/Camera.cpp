/*
 * Turns a transform and a few lens settings into view and projection matrices, and converts points
 * between world, viewport and pixel space. The const getters fill caches keyed on the pose and the
 * lens settings, so the setters invalidate nothing: the next request compares and rebuilds. World
 * to screen runs through view, projection, divide by w and the pixel rectangle; the way back
 * rebuilds a point in eye space from the lens settings and applies the inverse view. Enabling a
 * camera registers it with the render system, whose lists Main and AllCameras search.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

namespace Engine {

// The cached matrices are left out because they derive from the pose and these fields; a changed
// field is noticed when a matrix is next asked for.
void Camera::VisitFields(FieldVisitor& v) {
    v.Field("_orthographic", _orthographic);
    v.Field("_orthographicSize", _orthographicSize);
    v.Field("_fieldOfView", _fieldOfView);
    v.Field("_nearClipPlane", _nearClipPlane);
    v.Field("_farClipPlane", _farClipPlane);
    v.Field("_depth", _depth);
    v.Field("_clearFlags", _clearFlags);
    v.Field("_backgroundColor", _backgroundColor);
    v.Field("_cullingMask", _cullingMask);
    v.Field("_viewportRect", _viewportRect);
    v.Field("_targetTexture", _targetTexture);
}

void Camera::Enabled() {
    RenderSystem::Register(*this);
}

void Camera::Disabled() {
    RenderSystem::Unregister(*this);
}

Camera* Camera::Main() {
    for (RenderSystem* system : RenderSystem::Live())
        for (Camera* c : system->Cameras())
            if (c->Object().Tag() == "MainCamera") return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> all;
    for (RenderSystem* system : RenderSystem::Live())
        all.insert(all.end(), system->Cameras().begin(), system->Cameras().end());
    // The sort must be stable to keep cameras of equal depth in list order: A, B, C with depths 0,
    // -1, 0 come out as B, A, C.
    std::stable_sort(all.begin(), all.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    return all;
}

Rect Camera::ViewportRect() const {
    return {_viewportRect.x, _viewportRect.y, _viewportRect.z, _viewportRect.w};
}

void Camera::SetViewportRect(Rect r) {
    _viewportRect = {r.x, r.y, r.width, r.height};
}

Vector2Int Camera::TargetSize() const {
    if (_targetTexture) return _targetTexture->Size();
    return Screen::Size();
}

Rect Camera::PixelRect() const {
    const Vector2 size(TargetSize());
    // The normalised rectangle is clipped to the target, as the viewport is.
    const float x0 = std::clamp(_viewportRect.x, 0.0f, 1.0f), y0 = std::clamp(_viewportRect.y, 0.0f, 1.0f);
    // The far edge is clamped, not the width: x 0.75 with width 0.5 ends at 1, which on a target
    // 800 wide gives x 600 and width 200.
    const float x1 = std::clamp(_viewportRect.x + _viewportRect.z, 0.0f, 1.0f);
    const float y1 = std::clamp(_viewportRect.y + _viewportRect.w, 0.0f, 1.0f);
    return {x0 * size.x, y0 * size.y, (x1 - x0) * size.x, (y1 - y0) * size.y};
}

int Camera::PixelWidth() const {
    // Adding a half before the truncating cast rounds to the nearest pixel: 266.67 gives 267.
    return static_cast<int>(PixelRect().width + 0.5f);
}
int Camera::PixelHeight() const {
    return static_cast<int>(PixelRect().height + 0.5f);
}

float Camera::Aspect() const {
    const Rect r = PixelRect();
    // An empty rectangle gets aspect 1, so the projection never divides by a zero height.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    const Vector3 position = t.Position();
    const Quaternion rotation = t.Rotation();
    // Compared bit for bit: -0 and 0 make matrices that differ in the sign of a zero.
    if (_viewKnown && std::memcmp(&position, &_viewPosition, sizeof position) == 0 &&
        std::memcmp(&rotation, &_viewRotation, sizeof rotation) == 0)
        return _view;
    // The transform's scale is left out, so a scaled camera object does not stretch the picture.
    const Matrix4x4 cameraToWorld = glm::translate(Matrix4x4(1.0f), position) * glm::mat4_cast(rotation);
    // The engine's frame is left-handed with +z forward; GL's camera looks along -z.
    _view = glm::scale(Matrix4x4(1.0f), Vector3(1, 1, -1)) * glm::inverse(cameraToWorld);
    _viewPosition = position;
    _viewRotation = rotation;
    _viewKnown = true;
    // The stored inverse belongs to the old pose; CameraToWorldMatrix makes a new one when it is
    // needed.
    _viewInverseKnown = false;
    return _view;
}

Matrix4x4 Camera::CameraToWorldMatrix() const {
    // This has to run before the flag is tested, since it is what clears the flag after the camera
    // has moved.
    const Matrix4x4 view = WorldToCameraMatrix();
    if (!_viewInverseKnown) {
        _viewInverse = glm::inverse(view);
        _viewInverseKnown = true;
    }
    return _viewInverse;
}

Matrix4x4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    const ProjectionInputs in{
        _orthographic ? 1.0f : 0.0f, _orthographicSize, _fieldOfView, aspect, _nearClipPlane, _farClipPlane};
    if (_projectionKnown && std::memcmp(&in, &_projectionInputs, sizeof in) == 0) return _projection;
    if (_orthographic) {
        const float s = _orthographicSize;
        // The size is half the height: size 5 with aspect 2 spans -10 to 10 across and -5 to 5
        // upwards.
        _projection = glm::ortho(-s * aspect, s * aspect, -s, s, _nearClipPlane, _farClipPlane);
    } else {
        _projection = glm::perspective(glm::radians(_fieldOfView), aspect, _nearClipPlane, _farClipPlane);
    }
    _projectionInputs = in;
    _projectionKnown = true;
    return _projection;
}

namespace {
Vector3 ToViewport(const Matrix4x4& view, const Matrix4x4& projection, Vector3 world) {
    const Vector4 eye = view * Vector4(world, 1);
    const Vector4 clip = projection * eye;
    const float w = std::abs(clip.w) > 1e-20f ? clip.w : 1e-20f;
    const Vector2 ndc = Vector2(clip) / w;
    // Maps -1..1 to 0..1. Eye space looks along -z, so the negated z is the distance in front.
    return {(ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, -eye.z};
}
Vector3 ViewportToPixels(const Rect& r, Vector3 v) {
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}
}  // namespace

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Matrix4x4 view = WorldToCameraMatrix();
    return ToViewport(view, ProjectionMatrix(), world);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    return ViewportToPixels(PixelRect(), v);
}

Camera::ScreenMapping Camera::ScreenMappingNow() const {
    ScreenMapping m;
    m.view = WorldToCameraMatrix();
    m.projection = ProjectionMatrix();
    m.pixels = PixelRect();
    return m;
}

Vector3 Camera::ScreenMapping::WorldToScreenPoint(Vector3 world) const {
    return ViewportToPixels(pixels, ToViewport(view, projection, world));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    const Rect r = PixelRect();
    // An empty rectangle yields 0 instead of a division by zero.
    return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const Vector2 ndc(v.x * 2 - 1, v.y * 2 - 1);
    const float aspect = Aspect();
    Vector3 eye;
    if (_orthographic) {
        eye = {ndc.x * _orthographicSize * aspect, ndc.y * _orthographicSize, -v.z};
    } else {
        // Half the view's height at distance 1: 60 degrees gives 0.577, so at distance 10 the top
        // edge lies 5.77 above the axis.
        const float h = std::tan(glm::radians(_fieldOfView) * 0.5f);
        eye = {ndc.x * h * aspect * v.z, ndc.y * h * v.z, -v.z};
    }
    return Vector3(CameraToWorldMatrix() * Vector4(eye, 1));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
    const Vector3 origin = ViewportToWorldPoint({v.x, v.y, _nearClipPlane});
    // Orthographic rays are parallel, so only the origin depends on the viewport point.
    if (_orthographic) return {origin, GetTransform().Forward()};
    // A second point one unit deeper at the same viewport position gives the direction; the depths
    // differ, so the difference is not zero.
    const Vector3 far = ViewportToWorldPoint({v.x, v.y, _nearClipPlane + 1});
    return {origin, glm::normalize(far - origin)};
}

Ray Camera::ScreenPointToRay(Vector3 s) const {
    return ViewportPointToRay(ScreenToViewportPoint(s));
}

}  // namespace Engine
