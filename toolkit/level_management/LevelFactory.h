#pragma once
// Makes the live instances of section templates: clones that are destroyed on disposal, or
// instances kept in one pool per template and reused by later levels.

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "toolkit/level_management/LevelSection.h"
#include "toolkit/pools/ComponentPool.h"

namespace Orlemby::LevelManagement {

class LevelFactory final {
public:
    explicit LevelFactory(bool poolLevelSections) : _poolLevelSections(poolLevelSections) {}

    SectionList Create(const SectionList& templates);
    // One instance per template, in order; a template that occurs several times yields that
    // many distinct instances. Instances start at their template's placement, without a parent.
    void CreateNonAlloc(const SectionList& templates, SectionList& result);
    // Pooled: every instance goes back to its pool (deactivated), never destroyed. Cloned:
    // every instance is destroyed (at the end of the frame inside one).
    void DisposeAllLevelSections();

    bool PoolsLevelSections() const { return _poolLevelSections; }

private:
    LevelSection* PoolLevelSection(LevelSection* sectionTemplate);

    std::map<LevelSection*, std::unique_ptr<Pools::ComponentPool<LevelSection>>> _pools;
    bool _poolLevelSections;
    std::vector<Engine::Ref<LevelSection>> _instances;
};

}  // namespace Orlemby::LevelManagement
