/*
 * Arranges a level's sections in a line, with optional fixed sections at either end. Place checks
 * its input, refreshes the positioner's settings, builds its own combined list and has that
 * arranged. Frame and the gizmo share the start position with it.
 */
#include "toolkit/level_management/LinearLevelPositioner.h"

#include <stdexcept>

#include "engine/core/Transform.h"
#include "engine/render/Gizmos.h"
#include "toolkit/enums/AxisExtensions.h"

namespace Orlemby::LevelManagement {

void LinearLevelPositioner::Frame() {
    // While the flag is on, this overwrites any value given to SetStartPosition and keeps the
    // gizmo at the object's current position.
    if (_useTransformPosition) _startPosition = GetTransform().Position();
}

void LinearLevelPositioner::Place(const SectionList& sections) {
    // An unset start or end section would otherwise be dereferenced while arranging.
    if (_prependLevelSectionInstance && !_startSection)
        throw std::invalid_argument("LinearLevelPositioner: the start section is not set");
    if (_appendLevelSectionInstance && !_endSection)
        throw std::invalid_argument("LinearLevelPositioner: the end section is not set");
    // All checks come before the positioner is touched, so a bad list leaves every section where
    // it stood.
    for (const LevelSection* section : sections)
        if (!section) throw std::invalid_argument("LinearLevelPositioner: a section to place is not set");
    InitializePositioner();
    // Copied into a member because the start and end sections are added to it; assign also drops
    // the previous level's entries.
    _sections.assign(sections.begin(), sections.end());
    if (_prependLevelSectionInstance) _sections.insert(_sections.begin(), _startSection.Get());
    if (_appendLevelSectionInstance) _sections.push_back(_endSection.Get());
    _positioner->Arrange(_sections);
}

void LinearLevelPositioner::InitializePositioner() {
    if (!_positioner) _positioner.emplace();
    // The transform is read directly, so placement is right even if Frame has not run since the
    // object moved. Start and direction are set again on every Place, so changes to them take
    // effect at the next build.
    _positioner->SetStartPosition(_useTransformPosition ? GetTransform().Position() : _startPosition);
    _positioner->SetDirection(_direction);
}

void LinearLevelPositioner::DrawGizmos() {
    const Engine::Color previous = Engine::Gizmos::GetColor();
    Engine::Gizmos::SetColor(_gizmoColor);
    const Engine::Vector3 end = _startPosition + Enums::AxisExtensions::ToVector3(_direction);
    Engine::Gizmos::DrawSphere(_startPosition, 0.2f);
    Engine::Gizmos::DrawLine(_startPosition, end);
    Engine::Gizmos::DrawCube(end, Engine::Vector3(0.1f));
    Engine::Gizmos::SetColor(previous);
}

}  // namespace Orlemby::LevelManagement
