/*
 * Maps a level index to the rule whose range covers it, by subtracting the ranges passed on the
 * way.
 */
#include "toolkit/level_management/RangedLevelGroup.h"

namespace Orlemby::LevelManagement {

int RangedLevelGroup::LevelsCount() const {
    int count = 0;
    for (const RangedLevelRule& rule : _ranges) count += rule.Range();
    return count;
}

LevelRule& RangedLevelGroup::GetLevelRule(int levelIndex) {
    // With ranges 2, 3 and 4, index 4 becomes 2 after the first range and falls in the second.
    for (size_t i = 0; i + 1 < _ranges.size(); ++i) {
        if (levelIndex < _ranges[i].Range()) return _ranges[i];
        levelIndex -= _ranges[i].Range();
    }
    return _ranges.back();
}

}  // namespace Orlemby::LevelManagement
