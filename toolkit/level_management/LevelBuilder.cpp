/*
 * Builds a level by passing templates from the world through the factory to the positioner,
 * relying on Created having found the positioner and made the factory first.
 */
#include "toolkit/level_management/LevelBuilder.h"

#include <stdexcept>

namespace Orlemby::LevelManagement {

void LevelBuilder::Created() {
    _levelPositioner = GetComponent<ILevelPositioner>();
    // The pooling choice is copied into the factory here, so changing the field later has no
    // effect on it.
    _levelFactory.emplace(_poolLevelSections);
}

void LevelBuilder::Build(int levelIndex) {
    // Refused before anything changes, rather than failing halfway through the build.
    if (!_world) throw std::logic_error("LevelBuilder has no World to build from");
    if (!_levelPositioner) throw std::logic_error("LevelBuilder needs an ILevelPositioner on its object");
    _sectionTemplates.clear();
    _level.clear();
    _world->GetLevelNonAlloc(levelIndex, _sectionTemplates);
    // Disposal comes before creation so that pooled instances are back in their pools when the new
    // level asks for them.
    _levelFactory->DisposeAllLevelSections();
    _levelFactory->CreateNonAlloc(_sectionTemplates, _level);
    _levelPositioner->Place(_level);
    _onLevelBuilt.Invoke(levelIndex);
}

}  // namespace Orlemby::LevelManagement
