#pragma once

#include <vector>

#include "toolkit/level_management/LevelSectionRule.h"

namespace Orlemby::LevelManagement {

// The sections of one level: every section rule in order, optionally shuffled together.
class LevelRule {
public:
    virtual ~LevelRule() = default;

    // Appends to result only once every section rule has succeeded, so a failing rule leaves
    // result as it was.
    void GetSections(SectionList& result);

private:
    friend class LevelAssetLoader;

    // True when there is at least one section rule (an authoring check).
    static bool ValidateRules(const std::vector<LevelSectionRule>& rules) { return !rules.empty(); }

    std::vector<LevelSectionRule> _rules;
    bool _shuffleSections = false;
    SectionList _buffer;
};

}  // namespace Orlemby::LevelManagement
