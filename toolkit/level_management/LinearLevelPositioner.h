#pragma once
// Lines a level's sections up end to end along one axis, optionally between a start and an end
// section that already stand in the scene (those are moved, never disposed).

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "toolkit/enums/Axis.h"
#include "toolkit/level_management/BoxLinearPositioner.h"
#include "toolkit/level_management/ILevelPositioner.h"

namespace Orlemby::LevelManagement {

class LinearLevelPositioner final : public Engine::Component, public ILevelPositioner {
public:
    void VisitFields(Engine::FieldVisitor& v) override {
        v.Field("_startPosition", _startPosition);
        v.Field("_useTransformPosition", _useTransformPosition);
        v.Field("_direction", _direction);
        v.Field("_prependLevelSectionInstance", _prependLevelSectionInstance);
        v.Field("_startSection", _startSection);
        v.Field("_appendLevelSectionInstance", _appendLevelSectionInstance);
        v.Field("_endSection", _endSection);
        v.Field("_gizmoColor", _gizmoColor);
    }

    Engine::Vector3 StartPosition() const { return _startPosition; }
    void SetStartPosition(Engine::Vector3 value) { _startPosition = value; }
    Enums::Axis Direction() const { return _direction; }
    void SetDirection(Enums::Axis value) { _direction = value; }

    // The caller's list is not changed. An unset section (the start or end section when its
    // flag is on) throws std::invalid_argument before anything moves.
    void Place(const SectionList& sections) override;

protected:
    void Frame() override;
    void DrawGizmos() override;

private:
    void InitializePositioner();

    Engine::Vector3 _startPosition{0, 0, 0};
    bool _useTransformPosition = true;
    Enums::Axis _direction = Enums::Axis::Forward;
    bool _prependLevelSectionInstance = false;
    Engine::Ref<LevelSection> _startSection;
    bool _appendLevelSectionInstance = false;
    Engine::Ref<LevelSection> _endSection;
    Engine::Color _gizmoColor = Engine::Colors::White;
    std::optional<BoxLinearPositioner> _positioner;
    SectionList _sections;
};

}  // namespace Orlemby::LevelManagement
