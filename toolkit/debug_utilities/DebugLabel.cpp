#include "toolkit/debug_utilities/DebugLabel.h"

#include "engine/core/Ref.h"

namespace Orlemby::DebugUtilities {

namespace {
Engine::Ref<DebugLabel>& InstanceRef() {
    static Engine::Ref<DebugLabel> instance;
    return instance;
}
}  // namespace

// Reads as none once the label is destroyed, so callers never reach a dead component.
DebugLabel* DebugLabel::Instance() {
    return InstanceRef().Get();
}

void DebugLabel::Created() {
    LabelGUI::Created();
    InstanceRef().Reset(this);
}

void DebugLabel::Destroyed() {
    if (Instance() == this) InstanceRef().Reset();
}

}  // namespace Orlemby::DebugUtilities
