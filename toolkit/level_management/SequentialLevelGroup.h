/*
 * Serves each level from the rule at the same position in a list, so the level count is the list's
 * size.
 */
#pragma once

#include <vector>

#include "toolkit/level_management/ALevelGroup.h"

namespace Orlemby::LevelManagement {

// One level rule per level.
class SequentialLevelGroup final : public ALevelGroup {
public:
    int LevelsCount() const override { return static_cast<int>(_levels.size()); }

protected:
    // An index past the end throws std::out_of_range; so does a negative one, which the cast turns
    // into a huge value.
    LevelRule& GetLevelRule(int levelIndex) override { return _levels.at(static_cast<size_t>(levelIndex)); }

private:
    friend class LevelAssetLoader;

    std::vector<LevelRule> _levels;
};

}  // namespace Orlemby::LevelManagement
