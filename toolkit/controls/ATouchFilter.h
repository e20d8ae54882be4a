#pragma once
// Base of listeners that re-publish touches: on every frame of a held touch it runs
// ProcessTouch(), then raises its own OnTouch. The other five events are there for subclasses
// that want to forward more; the base raises none of them.

#include "toolkit/controls/ATouchListener.h"
#include "toolkit/controls/ITouchEventPublisher.h"

namespace Orlemby::Controls {

class ATouchFilter : public ATouchListener, public ITouchEventPublisher {
public:
    ATouchFilter();

    Engine::Event<>& OnTouchDown() override { return _onTouchDown; }
    Engine::Event<>& OnTouchMoved() override { return _onTouchMoved; }
    Engine::Event<>& OnTouchStationary() override { return _onTouchStationary; }
    Engine::Event<>& OnTouchUp() override { return _onTouchUp; }
    Engine::Event<>& OnTouch() override { return _onTouch; }
    Engine::Event<TouchPhase>& OnPhaseChanged() override { return _onPhaseChanged; }

protected:
    void TouchDown() override {}
    void TouchMoved() override {}
    void TouchStationary() override {}
    void TouchUp() override {}
    void Touch() final;
    void PhaseChanged(TouchPhase) override {}

    virtual void ProcessTouch() = 0;

private:
    Engine::Event<> _onTouchDown;
    Engine::Event<> _onTouchMoved;
    Engine::Event<> _onTouchStationary;
    Engine::Event<> _onTouchUp;
    Engine::Event<> _onTouch;
    Engine::Event<TouchPhase> _onPhaseChanged;
};

}  // namespace Orlemby::Controls
