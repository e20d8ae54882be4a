/*
 * Keeps a section's box size non-negative, passes it on to the linked transforms, and draws the
 * box as a gizmo.
 */
#include "toolkit/level_management/LevelSection.h"

#include <glm/common.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Gizmos.h"

namespace Orlemby::LevelManagement {

void LevelSection::Validated() {
    _size = glm::abs(_size);
    for (const auto& scalable : _optionalScalables)
        if (Engine::Transform* t = scalable.Get()) t->SetLocalScale(_size);
}

void LevelSection::DrawGizmos() {
    const Engine::Color previous = Engine::Gizmos::GetColor();
    Engine::Gizmos::SetColor(_gizmosColor);
    // The box takes only the position and size, so the transform's own rotation and scale do not
    // show in it.
    Engine::Gizmos::DrawWireCube(GetTransform().Position(), _size);
    // The gizmo colour is shared state, so the earlier one is put back for whatever draws next.
    Engine::Gizmos::SetColor(previous);
}

}  // namespace Orlemby::LevelManagement
