#pragma once
// Base of listeners that re-publish touches: on every frame of a held touch it runs
// ProcessTouch(), then raises its own OnTouch. The other five events are there for subclasses
// that want to forward more; the base raises none of them.

#include "toolkit/controls/ATouchListener.h"
#include "toolkit/controls/TouchEventChannels.h"

namespace Orlemby::Controls {

class ATouchFilter : public ATouchListener, public TouchEventChannels {
protected:
    void TouchDown() override {}
    void TouchMoved() override {}
    void TouchStationary() override {}
    void TouchUp() override {}
    void Touch() final;
    void PhaseChanged(TouchPhase) override {}

    virtual void ProcessTouch() = 0;
};

}  // namespace Orlemby::Controls
