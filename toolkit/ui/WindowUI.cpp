/*
 * Delays showing and hiding a canvas: Open and Close arm one of two actions built in Created, and
 * Frame counts the delay down and runs it.
 */
#include "toolkit/ui/WindowUI.h"

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

namespace Orlemby::UI {

void WindowUI::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_openSecondsDelay", _openSecondsDelay);
    v.Field("_closeSecondsDuration", _closeSecondsDuration);
    v.Field("_closeWindowOnStart", _closeWindowOnStart);
}

void WindowUI::Created() {
    _canvas.Reset(GetComponent<Engine::Canvas>());
    _onOpenAction = [this] {
        SetCanvasEnabled(true);
        _onOpened.Invoke();
        _onOpenedEvent.Invoke();
    };
    _onCloseAction = [this] {
        SetCanvasEnabled(false);
        _onClosed.Invoke();
        _onClosedEvent.Invoke();
    };
}

void WindowUI::FirstFrame() {
    // Sets the initial visibility directly, so no opened or closed event is raised.
    SetCanvasEnabled(!_closeWindowOnStart);
}

void WindowUI::Open(float delay) {
    Arm(_onOpenAction, delay);
}

void WindowUI::Close(float delay) {
    // Raised before arming, so an Open called by a handler here is replaced by this close.
    _onStartClosing.Invoke();
    _onStartClosingEvent.Invoke();
    Arm(_onCloseAction, delay);
}

void WindowUI::Arm(const std::function<void()>& action, float delay) {
    _currentAction = action;
    _duration = delay;
    // A replacement waits its full delay, whatever had already elapsed.
    _secondsPassed = 0;
    _updating = true;
}

void WindowUI::Frame() {
    if (!_updating) return;
    _secondsPassed += Engine::Time::DeltaTime();
    if (_secondsPassed >= _duration) {
        // Cleared before the call; clearing it afterwards would cancel an action armed by a
        // handler.
        _updating = false;
        if (_currentAction) _currentAction();
    }
}

void WindowUI::SetCanvasEnabled(bool enabled) {
    if (Engine::Canvas* canvas = _canvas.Get()) canvas->SetEnabled(enabled);
}

}  // namespace Orlemby::UI
