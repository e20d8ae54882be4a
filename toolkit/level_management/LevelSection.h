#pragma once
// The root component of every level-section template: the extent of the section's box, centred
// on the section's position, and the transforms that are scaled to that extent.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "toolkit/level_management/IBox.h"

namespace Orlemby::LevelManagement {

class LevelSection : public Engine::Component, public IBox {
public:
    void VisitFields(Engine::FieldVisitor& v) override {
        v.Field("_size", _size);
        v.Field("_optionalScalables", _optionalScalables);
        v.Field("_gizmosColor", _gizmosColor);
    }

    Engine::Vector3 Size() const override { return _size; }

    // Sizes become absolute; every set scalable takes the size as its local scale.
    void Validated() override;

protected:
    void DrawGizmos() override;

private:
    Engine::Vector3 _size{1, 1, 1};
    std::vector<Engine::Ref<Engine::Transform>> _optionalScalables;
    Engine::Color _gizmosColor = Engine::Colors::White;
};

// Section templates and instances travel in plain lists; templates outlive the lists.
using SectionList = std::vector<LevelSection*>;

}  // namespace Orlemby::LevelManagement
