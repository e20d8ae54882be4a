#pragma once
// StructureStamp: marks a value worked out from the scenes' structure (which components an
// object has, where it hangs, what is enabled or alive) as holding while the runtime's
// structure epoch stays where it was when the value was worked out. Outside a runtime nothing
// holds, so the value is always worked out afresh.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Engine {

class StructureStamp {
public:
    // Whether the value stamped last for this component still holds.
    bool Holds(const Component& c) const {
        const Runtime* runtime = c.GetScene().GetRuntime();
        return runtime && runtime == _runtime && runtime->StructureEpoch() == _epoch;
    }
    void Stamp(const Component& c) {
        _runtime = c.GetScene().GetRuntime();
        _epoch = _runtime ? _runtime->StructureEpoch() : 0;
    }

private:
    const Runtime* _runtime = nullptr;
    uint64_t _epoch = 0;
};

}  // namespace Engine
