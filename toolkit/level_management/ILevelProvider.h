#pragma once

#include "toolkit/level_management/LevelSection.h"

namespace Orlemby::LevelManagement {

// Tells which section templates make up a level index.
class ILevelProvider {
public:
    virtual ~ILevelProvider() = default;
    virtual int LevelsCount() const = 0;
    // Appends the level's templates to result; never clears it.
    virtual void GetLevelNonAlloc(int levelIndex, SectionList& result) = 0;
    SectionList GetLevel(int levelIndex) {
        SectionList result;
        GetLevelNonAlloc(levelIndex, result);
        return result;
    }
};

}  // namespace Orlemby::LevelManagement
