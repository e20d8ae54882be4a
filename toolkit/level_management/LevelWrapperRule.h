#pragma once

#include "toolkit/level_management/LevelRule.h"

namespace Orlemby::LevelManagement {

// Sections put before and after a whole level; they are never shuffled into it.
class LevelWrapperRule final {
public:
    // Prepend sections go to the very front of level, in their generated order; append
    // sections to its end.
    void Wrap(SectionList& level);

private:
    friend class LevelAssetLoader;

    bool _prependAdditionalRules = false;
    LevelRule _prependRule;
    bool _appendAdditionalRules = false;
    LevelRule _appendRule;
    SectionList _buffer;
};

}  // namespace Orlemby::LevelManagement
