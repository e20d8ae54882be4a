/*
 * Turns the primary mouse button and the pointer position into one touch that begins, moves or
 * rests, and ends, and tells subscribers of each step. Frame picks the handler; TouchBegan is what
 * opens a touch by setting _isTouching, and the other handlers return at once while it is false,
 * so a rejected press stays silent until the next one. Positions are stored before the events
 * fire, so subscribers can read them through the accessors. The camera turns pixels into viewport
 * fractions for the margin test.
 */
#include "toolkit/controls/TouchManager.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "engine/ui/EventSystem.h"

namespace Orlemby::Controls {

using Engine::Vector2;
using Engine::Vector3;

void TouchManager::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_mainCamera", _mainCamera);
    v.Field("_topMargin", _topMargin);
    v.Field("_bottomMargin", _bottomMargin);
    v.Field("_rightMargin", _rightMargin);
    v.Field("_leftMargin", _leftMargin);
    v.Field("_ignoreTouchDownOnUI", _ignoreTouchDownOnUI);
    v.Field("_drawGizmos", _drawGizmos);
}

void TouchManager::Validated() {
    // When opposite margins sum to more than 1, the top and right ones give way: bottom 0.7 with
    // top 0.5 compares 0.7 > 0.5 and sets top to 0.3, which leaves a region of no height.
    if (_bottomMargin > 1 - _topMargin) _topMargin = 1 - _bottomMargin;
    if (_leftMargin > 1 - _rightMargin) _rightMargin = 1 - _leftMargin;
}

void TouchManager::Created() {
    // Everything is read from the primary mouse button: the first finger drives it.
    Engine::Input::SetSimulateMouseWithTouches(true);
    Engine::Input::SetMultiTouchEnabled(false);
    // An authored camera wins over the main one. If neither exists, the first press throws in
    // IsOutsideInputRegion.
    if (!_mainCamera) _mainCamera = Engine::Camera::Main();
}

void TouchManager::FirstFrame() {
    if (!Engine::EventSystem::Current())
        Engine::Log::Warning("No EventSystem found in scene, touches over UI elements can't be detected.",
                             this);
}

void TouchManager::Frame() {
    const Vector2 mouse = Engine::Input::MousePosition();
    const Vector3 p(mouse.x, mouse.y, 0);
    if (Engine::Input::GetMouseButtonDown(0)) {
        TouchBegan({p.x, p.y});
    } else if (Engine::Input::GetMouseButton(0)) {
        const Vector3 d = p - _previousPos;
        // Squared lengths are compared, so the limit is about 0.00001 pixel: a step of a single
        // pixel gives 1 and counts as a move.
        if (glm::dot(d, d) >= 9.99999944e-11f) {
            TouchMovedTo({p.x, p.y});
        } else {
            TouchStationaryAt({p.x, p.y});
        }
    }
    // Not an else: a press and a release within one frame give both events.
    if (Engine::Input::GetMouseButtonUp(0)) TouchEnded(Engine::Input::MousePosition());
    // Stored with or without an open touch, so the frame after a press is compared with the press
    // position.
    _previousPos = p;
}

void TouchManager::TouchBegan(Vector2 position) {
    // A touch still open (the component was switched off mid-touch) is dropped without an end.
    _isTouching = false;
    if (IsOutsideInputRegion(position)) return;
    if (_ignoreTouchDownOnUI && IsPointerOverUI()) return;
    // All three positions start equal, so the first move measures its delta from the press.
    _previousPixelPos = _currentPixelPosition = _firstPixelPosition = position;
    _isTouching = true;
    _deltaPixelPosition = Vector2(0);
    ReportPhase(TouchPhase::Began);
    _onTouchDown.Invoke();
    _onTouch.Invoke();
}

void TouchManager::TouchMovedTo(Vector2 position) {
    if (!_isTouching) return;
    if (IsOutsideInputRegion(position)) {
        // Leaving the region ends the touch at the last accepted position, not at the one outside.
        // Coming back in needs a new press, and the later release finds no open touch.
        TouchEnded(_currentPixelPosition);
        return;
    }
    _currentPixelPosition = position;
    _deltaPixelPosition = position - _previousPixelPos;
    ReportPhase(TouchPhase::Moved);
    _onTouchMoved.Invoke();
    _onTouch.Invoke();
    _previousPixelPos = _currentPixelPosition;
}

void TouchManager::TouchStationaryAt(Vector2 position) {
    if (!_isTouching) return;
    _currentPixelPosition = position;
    _deltaPixelPosition = Vector2(0);
    ReportPhase(TouchPhase::Stationary);
    _onTouchStationary.Invoke();
    _onTouch.Invoke();
    _previousPixelPos = _currentPixelPosition;
}

void TouchManager::TouchEnded(Vector2 position) {
    if (!_isTouching) return;
    // Cleared before the events, so their handlers already read IsTouching() as false.
    _isTouching = false;
    _currentPixelPosition = position;
    ReportPhase(TouchPhase::Ended);
    _onTouchUp.Invoke();
}

void TouchManager::ReportPhase(TouchPhase phase) {
    // Repeats are dropped: resting for ten frames fires _onTouchStationary ten times but
    // _onPhaseChanged once.
    if (phase == _previousPhase) return;
    _previousPhase = phase;
    _onPhaseChanged.Invoke(phase);
}

bool TouchManager::IsOutsideInputRegion(Vector2 position) const {
    const Engine::Camera* camera = _mainCamera.Get();
    if (!camera) throw std::logic_error("TouchManager has no camera: none authored and no main camera");
    const Vector3 v = camera->ScreenToViewportPoint({position.x, position.y, 0});
    // A point exactly on a margin counts as inside: with a top margin of 0.25, y = 0.75 is
    // accepted and y = 0.8 is not.
    return v.y > 1 - _topMargin || v.y < _bottomMargin || v.x > 1 - _rightMargin || v.x < _leftMargin;
}

bool TouchManager::IsPointerOverUI() const {
    const Engine::EventSystem* events = Engine::EventSystem::Current();
    // Without an event system a press counts as off the UI, so it goes through.
    if (!events) return false;
    // The finger asked for reads false while no finger is down.
    return events->IsPointerOverGameObject() || events->IsPointerOverGameObject(0);
}

void TouchManager::DrawGizmos() {
    if (!_drawGizmos) return;
    const Engine::Camera* camera = _mainCamera ? _mainCamera.Get() : Engine::Camera::Main();
    if (!camera) return;
    // The corners lie on the near clip plane, so seen through this camera the outline frames the
    // accepted region.
    const float z = camera->NearClipPlane();
    const Vector3 topLeft = camera->ViewportToWorldPoint({_leftMargin, 1 - _topMargin, z});
    const Vector3 topRight = camera->ViewportToWorldPoint({1 - _rightMargin, 1 - _topMargin, z});
    const Vector3 bottomLeft = camera->ViewportToWorldPoint({_leftMargin, _bottomMargin, z});
    const Vector3 bottomRight = camera->ViewportToWorldPoint({1 - _rightMargin, _bottomMargin, z});
    Engine::Gizmos::SetColor(Engine::Colors::Red);
    Engine::Gizmos::DrawLine(topLeft, topRight);
    Engine::Gizmos::DrawLine(bottomLeft, bottomRight);
    Engine::Gizmos::DrawLine(topLeft, bottomLeft);
    Engine::Gizmos::DrawLine(topRight, bottomRight);
}

}  // namespace Orlemby::Controls
