#pragma once
// A UI window: the canvas of its own scene object, shown after an open delay and hidden after a
// close duration (scaled frame time), with authored event lists and code events around both.
// One pending action per window: arming a new one replaces the one that was waiting.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include "engine/ui/Canvas.h"

namespace Orlemby::UI {

class WindowUI : public Engine::Component {
public:
    float OpenSecondsDelay() const { return _openSecondsDelay; }
    float CloseSecondsDuration() const { return _closeSecondsDuration; }

    void Open() { Open(_openSecondsDelay); }
    // Raises nothing now: the window shows in a later Frame, once the delay has passed.
    void Open(float delay);
    void Close() { Close(_closeSecondsDuration); }
    // Raises the start-closing events now and hides the window once the delay has passed.
    void Close(float delay);

    // The authored event lists: the scene builder adds the bound calls.
    Engine::Sink<> OnOpenedList() { return _onOpened; }
    Engine::Sink<> OnStartClosingList() { return _onStartClosing; }
    Engine::Sink<> OnClosedList() { return _onClosed; }
    // Code events, raised right after the authored lists.
    Engine::Sink<> OnOpened() { return _onOpenedEvent; }
    Engine::Sink<> OnStartClosing() { return _onStartClosingEvent; }
    Engine::Sink<> OnClosed() { return _onClosedEvent; }

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Created() override;
    void FirstFrame() override;
    void Frame() override;

private:
    void Arm(const std::function<void()>& action, float delay);
    void SetCanvasEnabled(bool enabled);

    float _openSecondsDelay = 0;
    float _closeSecondsDuration = 0;
    bool _closeWindowOnStart = true;
    Engine::Event<> _onOpened;
    Engine::Event<> _onStartClosing;
    Engine::Event<> _onClosed;
    Engine::Event<> _onOpenedEvent;
    Engine::Event<> _onStartClosingEvent;
    Engine::Event<> _onClosedEvent;
    Engine::Ref<Engine::Canvas> _canvas;
    bool _updating = false;
    float _secondsPassed = 0;
    float _duration = 0;
    std::function<void()> _currentAction;
    std::function<void()> _onOpenAction;
    std::function<void()> _onCloseAction;
};

}  // namespace Orlemby::UI
