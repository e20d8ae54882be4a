/*
 * Turns templates into instances along one of two paths, fixed at construction. Pooled instances
 * are tracked by the pool of their template, cloned ones by a list of references in the factory.
 * Disposal follows the same choice, so it finds whatever creation handed out.
 */
#include "toolkit/level_management/LevelFactory.h"

#include <stdexcept>

#include "engine/core/Scene.h"

namespace Orlemby::LevelManagement {

SectionList LevelFactory::Create(const SectionList& templates) {
    SectionList result;
    CreateNonAlloc(templates, result);
    return result;
}

void LevelFactory::CreateNonAlloc(const SectionList& templates, SectionList& result) {
    for (LevelSection* sectionTemplate : templates) {
        // Checked per template, so a null in the middle throws after earlier instances were made;
        // those are already tracked and go at the next disposal.
        if (!sectionTemplate) throw std::invalid_argument("Invalid level section template");
        if (_poolLevelSections) {
            result.push_back(PoolLevelSection(sectionTemplate));
            continue;
        }
        Engine::SceneObject& clone = sectionTemplate->GetScene().Instantiate(sectionTemplate->Object());
        LevelSection* instance = clone.GetComponent<LevelSection>();
        result.push_back(instance);
        _instances.emplace_back(instance);
    }
}

void LevelFactory::DisposeAllLevelSections() {
    if (_poolLevelSections) {
        for (auto& [sectionTemplate, pool] : _pools) pool->ReturnAllPooled();
        return;
    }
    // A reference that no longer yields a section is skipped, so instances destroyed elsewhere do
    // no harm.
    for (const auto& instance : _instances)
        if (LevelSection* section = instance.Get()) section->GetScene().Destroy(section->Object());
    _instances.clear();
}

LevelSection* LevelFactory::PoolLevelSection(LevelSection* sectionTemplate) {
    // Indexing inserts an empty entry for a new template, which the next step fills; later calls
    // find the same pool.
    auto& pool = _pools[sectionTemplate];
    if (!pool)
        pool = std::make_unique<Pools::ComponentPool<LevelSection>>(sectionTemplate, true, true, false);
    return pool->Get();
}

}  // namespace Orlemby::LevelManagement
