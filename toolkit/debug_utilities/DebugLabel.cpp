#include "toolkit/debug_utilities/DebugLabel.h"

#include "engine/core/Context.h"
#include "engine/core/Ref.h"

namespace Orlemby::DebugUtilities {

namespace {
struct Instance {
    Engine::Ref<DebugLabel> label;
};
Engine::Ref<DebugLabel>& InstanceRef() {
    return Engine::Context::Current().Get<Instance>().label;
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
