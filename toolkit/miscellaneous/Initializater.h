#pragma once
// Runs Initialize() on every IInitializable component of its scene object and its active
// descendants (gathered once, in hierarchy order), at creation when asked to, and each time
// Initialize() is called, which a UI control may do. Every call runs all of them again.

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "toolkit/miscellaneous/IInitializable.h"

namespace Orlemby::Miscellaneous {

class Initializater final : public Engine::Component {
public:
    void Initialize();

    void VisitFields(Engine::FieldVisitor& v) override {
        v.Field("_initializeOnCreated", _initializeOnCreated);
    }

protected:
    void Created() override;

private:
    void Gather();

    bool _initializeOnCreated = false;
    std::optional<std::vector<Engine::Ref<IInitializable>>> _inits;
};

}  // namespace Orlemby::Miscellaneous
