#pragma once
// Every source of touch events: subscribers add handlers to, and remove them from, these six.

#include "engine/core/Event.h"
#include "toolkit/controls/TouchPhase.h"

namespace Orlemby::Controls {

class ITouchEventPublisher {
public:
    virtual ~ITouchEventPublisher() = default;

    // A touch began.
    virtual Engine::Event<>& OnTouchDown() = 0;
    // A held touch moved this frame.
    virtual Engine::Event<>& OnTouchMoved() = 0;
    // A held touch did not move this frame.
    virtual Engine::Event<>& OnTouchStationary() = 0;
    // A touch ended.
    virtual Engine::Event<>& OnTouchUp() = 0;
    // Every frame of a held touch, after the down, moved or stationary event (not at the end).
    virtual Engine::Event<>& OnTouch() = 0;
    // The phase differs from the last phase reported.
    virtual Engine::Event<TouchPhase>& OnPhaseChanged() = 0;
};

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

    Engine::Event<>& OnTouchDown() override { return _onTouchDown; }
    Engine::Event<>& OnTouchMoved() override { return _onTouchMoved; }
    Engine::Event<>& OnTouchStationary() override { return _onTouchStationary; }
    Engine::Event<>& OnTouchUp() override { return _onTouchUp; }
    Engine::Event<>& OnTouch() override { return _onTouch; }
    Engine::Event<TouchPhase>& OnPhaseChanged() override { return _onPhaseChanged; }

protected:
    Engine::Event<> _onTouchDown;
    Engine::Event<> _onTouchMoved;
    Engine::Event<> _onTouchStationary;
    Engine::Event<> _onTouchUp;
    Engine::Event<> _onTouch;
    Engine::Event<TouchPhase> _onPhaseChanged;
};

}  // namespace Orlemby::Controls
