#pragma once
// Camera: draws the renderers of the layers in its culling mask into its target (a render
// texture, or the screen), in depth order with the other cameras. Coordinates it converts:
//   screen   pixels of the target from its bottom left; z = distance along the camera's forward
//   viewport 0..1 across the camera's view rectangle, origin bottom left; z as for screen
//   world    the scene's left-handed frame (+z forward)

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace Engine {

class RenderTexture;
class Scene;

enum class CameraClearFlags {
    SolidColor = 0,  // colour and depth cleared
    Depth = 1,       // depth only
    Nothing = 2,     // the target keeps what was drawn before
};

class Camera final : public Component {
public:
    void VisitFields(FieldVisitor& v) override;

    // The first enabled camera tagged "MainCamera" of the active scene (then of the objects kept
    // across loads), or nullptr.
    static Camera* Main();
    // Every enabled camera of the live scenes, in drawing order (depth, then creation).
    static std::vector<Camera*> AllCameras();

    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool on) { _orthographic = on; }
    // Half the view's height in world units.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    // Vertical field of view in degrees.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float d) { _nearClipPlane = d; }
    float FarClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float d) { _farClipPlane = d; }
    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    CameraClearFlags ClearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
    Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color c) { _backgroundColor = c; }
    // Bit n set: objects on layer n are drawn.
    int CullingMask() const { return _cullingMask; }
    void SetCullingMask(int mask) { _cullingMask = mask; }
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return _targetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { _targetTexture = std::move(target); }
    // Normalised view rectangle within the target.
    Rect ViewportRect() const;
    void SetViewportRect(Rect r);

    // The view rectangle in pixels of the target.
    Rect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;
    // Size of the target in pixels: the render texture's, or the screen's.
    Vector2Int TargetSize() const;

    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // The camera's world-to-screen mapping as it stands, for many points in a row: what
    // WorldToScreenPoint gives, without the matrices worked out again for each point.
    struct ScreenMapping {
        Matrix4x4 view, projection;
        Rect pixels;
        Vector3 WorldToScreenPoint(Vector3 world) const;
    };
    ScreenMapping ScreenMappingNow() const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // z is the distance in front of the camera.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // Starts on the near plane; the direction is a unit vector.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

protected:
    void Enabled() override;
    void Disabled() override;

private:
    bool _orthographic = false;
    float _orthographicSize = 5;
    float _fieldOfView = 60;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000;
    float _depth = 0;
    CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
    Color _backgroundColor{0.19f, 0.30f, 0.47f, 1};
    int _cullingMask = -1;
    Vector4 _viewportRect{0, 0, 1, 1};
    std::shared_ptr<RenderTexture> _targetTexture;
    // The last world-to-camera matrix and the pose it was made for (a pose asked about many
    // times a frame, by every name label and pointer, is inverted once).
    mutable bool _viewKnown = false;
    mutable Vector3 _viewPosition{0};
    mutable Quaternion _viewRotation{1, 0, 0, 0};
    mutable Matrix4x4 _view{1.0f};
    // Its inverse, made from it when first asked for (rays, viewport points back to the world).
    mutable bool _viewInverseKnown = false;
    mutable Matrix4x4 _viewInverse{1.0f};
    // The last projection matrix and what it was made from, compared bit for bit.
    struct ProjectionInputs {
        float orthographic;  // 0 or 1: six floats, no padding to compare
        float size, fieldOfView, aspect, nearClip, farClip;
    };
    mutable bool _projectionKnown = false;
    mutable ProjectionInputs _projectionInputs{};
    mutable Matrix4x4 _projection{1.0f};
    // The inverse of WorldToCameraMatrix(), kept while the pose stays.
    Matrix4x4 CameraToWorldMatrix() const;
};

}  // namespace Engine
