#include "toolkit/level_management/LevelSection.h"

#include <glm/common.hpp>

#include "engine/core/Transform.h"

namespace Orlemby::LevelManagement {

void LevelSection::Validated() {
    _size = glm::abs(_size);
    for (const auto& scalable : _optionalScalables)
        if (Engine::Transform* t = scalable.Get()) t->SetLocalScale(_size);
}

void LevelSection::DrawGizmos() {}

}  // namespace Orlemby::LevelManagement
