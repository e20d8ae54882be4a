#pragma once

#include "engine/math/Types.h"

namespace Orlemby::LevelManagement {

// Something with an axis-aligned box extent, centred on its own position.
class IBox {
public:
    virtual ~IBox() = default;
    virtual Engine::Vector3 Size() const = 0;
};

}  // namespace Orlemby::LevelManagement
