#pragma once

#include <vector>

#include "toolkit/level_management/ALevelGroup.h"

namespace Orlemby::LevelManagement {

// Each rule serves a range of consecutive levels; every level of a range is generated afresh
// from the same rule.
class RangedLevelGroup final : public ALevelGroup {
public:
    class RangedLevelRule final : public LevelRule {
    public:
        int Range() const { return _range; }

    private:
        friend class LevelAssetLoader;
        int _range = 0;
    };

    int LevelsCount() const override;

protected:
    // Past the last range's start the last rule serves.
    LevelRule& GetLevelRule(int levelIndex) override;

private:
    friend class LevelAssetLoader;

    std::vector<RangedLevelRule> _ranges;
};

}  // namespace Orlemby::LevelManagement
