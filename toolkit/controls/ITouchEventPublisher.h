#pragma once
// Every source of touch events: subscribers add handlers to, and remove them from, these six.

#include "engine/core/Event.h"
#include "toolkit/controls/TouchPhase.h"

namespace Orlemby::Controls {

class ITouchEventPublisher {
public:
    virtual ~ITouchEventPublisher() = default;

    // A touch began.
    virtual Engine::Sink<> OnTouchDown() = 0;
    // A held touch moved this frame.
    virtual Engine::Sink<> OnTouchMoved() = 0;
    // A held touch did not move this frame.
    virtual Engine::Sink<> OnTouchStationary() = 0;
    // A touch ended.
    virtual Engine::Sink<> OnTouchUp() = 0;
    // Every frame of a held touch, after the down, moved or stationary event (not at the end).
    virtual Engine::Sink<> OnTouch() = 0;
    // The phase differs from the last phase reported.
    virtual Engine::Sink<TouchPhase> OnPhaseChanged() = 0;
};

}  // namespace Orlemby::Controls
