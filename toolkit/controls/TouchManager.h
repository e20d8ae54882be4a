#pragma once
// The single source of pointer input: one finger (or the primary mouse button) becomes touch
// events with pixel positions (origin bottom left). Presses outside the inner region set by the
// four margins, and optionally presses on UI elements, are ignored until the next press.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "toolkit/controls/TouchEventChannels.h"

namespace Orlemby::Controls {

class TouchManager : public Engine::Component, public TouchEventChannels {
public:
    // Where the current (or last) touch began.
    Engine::Vector2 FirstPixelPosition() const { return _firstPixelPosition; }
    // The latest position of the touch.
    Engine::Vector2 CurrentPixelPosition() const { return _currentPixelPosition; }
    // The position at the previous touch event; it catches up only after the moved and
    // stationary handlers ran, so during them Current - Previous is this event's travel.
    Engine::Vector2 PreviousPixelPos() const { return _previousPixelPos; }
    // Current - Previous at the latest moved event; zero after a down or stationary event.
    Engine::Vector2 DeltaPixelPosition() const { return _deltaPixelPosition; }
    bool IsTouching() const { return _isTouching; }
    // The camera whose viewport the margins refer to.
    Engine::Camera* Camera() const { return _mainCamera.Get(); }

    void VisitFields(Engine::FieldVisitor& v) override;
    // Keeps the region from turning inside out.
    void Validated() override;

protected:
    void Created() override;
    void FirstFrame() override;
    void Frame() override;
    void DrawGizmos() override;

private:
    void TouchBegan(Engine::Vector2 position);
    void TouchMovedTo(Engine::Vector2 position);
    void TouchStationaryAt(Engine::Vector2 position);
    void TouchEnded(Engine::Vector2 position);
    void ReportPhase(TouchPhase phase);
    bool IsOutsideInputRegion(Engine::Vector2 position) const;
    bool IsPointerOverUI() const;

    Engine::Vector2 _firstPixelPosition{0};
    Engine::Vector2 _currentPixelPosition{0};
    Engine::Vector2 _previousPixelPos{0};
    Engine::Vector2 _deltaPixelPosition{0};
    bool _isTouching = false;

    Engine::Ref<Engine::Camera> _mainCamera;
    float _topMargin = 0;  // fractions of the viewport, 0..1
    float _bottomMargin = 0;
    float _rightMargin = 0;
    float _leftMargin = 0;
    bool _ignoreTouchDownOnUI = true;
    bool _drawGizmos = false;

    Engine::Vector3 _previousPos{0};  // pointer position of the previous frame, touching or not
    TouchPhase _previousPhase = TouchPhase::Canceled;
};

}  // namespace Orlemby::Controls
