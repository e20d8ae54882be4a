#include "toolkit/controls/ATouchFilter.h"

namespace Orlemby::Controls {

ATouchFilter::ATouchFilter() {
    _onTouchDown.Add([] {});
    _onTouchMoved.Add([] {});
    _onTouchStationary.Add([] {});
    _onTouchUp.Add([] {});
    _onTouch.Add([] {});
    _onPhaseChanged.Add([](TouchPhase) {});
}

void ATouchFilter::Touch() {
    ProcessTouch();
    _onTouch.Invoke();
}

}  // namespace Orlemby::Controls
