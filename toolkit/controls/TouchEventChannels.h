#pragma once
// The six touch events of a source, raised by the source that derives from this and handed
// out to subscribers as sinks.

#include "engine/core/Event.h"
#include "toolkit/controls/ITouchEventPublisher.h"
#include "toolkit/controls/TouchPhase.h"

namespace Orlemby::Controls {

// The six events held and handed out; touch sources derive from this and raise them.
class TouchEventChannels : public ITouchEventPublisher {
public:
    // Each event starts with one empty handler, as subscribers of these sources expect.
    TouchEventChannels() {
        _onTouchDown.Add([] {});
        _onTouchMoved.Add([] {});
        _onTouchStationary.Add([] {});
        _onTouchUp.Add([] {});
        _onTouch.Add([] {});
        _onPhaseChanged.Add([](TouchPhase) {});
    }

    Engine::Sink<> OnTouchDown() override { return _onTouchDown; }
    Engine::Sink<> OnTouchMoved() override { return _onTouchMoved; }
    Engine::Sink<> OnTouchStationary() override { return _onTouchStationary; }
    Engine::Sink<> OnTouchUp() override { return _onTouchUp; }
    Engine::Sink<> OnTouch() override { return _onTouch; }
    Engine::Sink<TouchPhase> OnPhaseChanged() override { return _onPhaseChanged; }

protected:
    Engine::Event<> _onTouchDown;
    Engine::Event<> _onTouchMoved;
    Engine::Event<> _onTouchStationary;
    Engine::Event<> _onTouchUp;
    Engine::Event<> _onTouch;
    Engine::Event<TouchPhase> _onPhaseChanged;
};

}  // namespace Orlemby::Controls
