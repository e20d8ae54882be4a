#pragma once
// A placeholder component with no fields and no behaviour yet.

#include "engine/core/Component.h"

namespace Orlemby::Experimental {

class PrototypeManager final : public Engine::Component {
protected:
    void Created() override {}
};

}  // namespace Orlemby::Experimental
