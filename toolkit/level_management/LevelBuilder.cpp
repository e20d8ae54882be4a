#include "toolkit/level_management/LevelBuilder.h"

namespace Orlemby::LevelManagement {

void LevelBuilder::Created() {
    _levelPositioner = GetComponent<ILevelPositioner>();
    _levelFactory.emplace(_poolLevelSections);
}

void LevelBuilder::Build(int levelIndex) {
    _sectionTemplates.clear();
    _level.clear();
    _world->GetLevelNonAlloc(levelIndex, _sectionTemplates);
    _levelFactory->DisposeAllLevelSections();
    _levelFactory->CreateNonAlloc(_sectionTemplates, _level);
    _levelPositioner->Place(_level);
    OnLevelBuilt(levelIndex);
}

}  // namespace Orlemby::LevelManagement
