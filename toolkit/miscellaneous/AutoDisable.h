#pragma once
// Deactivates its own scene object at a chosen lifecycle moment: once at creation, on every
// enabling, once before the first frame, or at the first frame after each activation.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace Orlemby::Miscellaneous {

class AutoDisable final : public Engine::Component {
public:
    enum class Method { Created = 0, Enabled = 1, FirstFrame = 2, FirstTick = 3 };

    void VisitFields(Engine::FieldVisitor& v) override { v.Field("_when", _when); }

protected:
    void Created() override { Disable(Method::Created); }
    void Enabled() override { Disable(Method::Enabled); }
    void FirstFrame() override { Disable(Method::FirstFrame); }
    void Frame() override { Disable(Method::FirstTick); }

private:
    void Disable(Method method) {
        if (method == _when) Object().SetActive(false);
    }

    Method _when = Method::Created;
};

}  // namespace Orlemby::Miscellaneous
