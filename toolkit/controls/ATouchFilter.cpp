/*
 * Runs ProcessTouch before raising OnTouch, so subscribers see its updated results.
 */
#include "toolkit/controls/ATouchFilter.h"

namespace Orlemby::Controls {

void ATouchFilter::Touch() {
    ProcessTouch();
    _onTouch.Invoke();
}

}  // namespace Orlemby::Controls
