#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "toolkit/level_management/LevelSection.h"
#include "toolkit/level_management/LevelSectionBucket.h"

namespace Orlemby::LevelManagement {

// One entry of a level rule: a fixed section template, or a number of draws from a bucket.
class LevelSectionRule final {
public:
    // Appends to result; LevelSectionRuleException when the section or bucket it needs is unset.
    void GetSections(SectionList& result) const;

private:
    friend class LevelAssetLoader;

    bool _procedural = false;
    Engine::Ref<LevelSection> _section;
    std::shared_ptr<LevelSectionBucket> _bucket;
    int _drawsCount = 0;
};

}  // namespace Orlemby::LevelManagement
