/*
 * Generates the sections of any level from zero up. Introductory groups serve the first indices
 * once, and the loopable groups then repeat without end. The chosen list of groups is resolved to
 * one group and a local index, that group fills the result, and the wrapper adds its sections
 * around it.
 */
#include "toolkit/level_management/World.h"

#include <fmt/format.h>

#include <stdexcept>

#include "toolkit/level_management/LevelManagementUtility.h"

namespace Orlemby::LevelManagement {

namespace {
// Unset groups count as zero, matching how LevelManagementUtility treats unset providers, so the
// total and the lookup agree.
int CountOf(const std::vector<std::shared_ptr<ALevelGroup>>& groups) {
    int count = 0;
    for (const auto& group : groups)
        if (group) count += group->LevelsCount();
    return count;
}
}  // namespace

int World::IntroductoryLevelsCount() const {
    return CountOf(_introductoryLevelGroups);
}

int World::LoopableLevelsCount() const {
    return CountOf(_loopableLevelGroups);
}

void World::GetLevelNonAlloc(int levelIndex, SectionList& result) {
    if (levelIndex < 0) throw std::out_of_range(fmt::format("Invalid levelIndex: {}", levelIndex));
    const int introductory = IntroductoryLevelsCount();
    const bool intro = levelIndex < introductory;
    const auto& groups = intro ? _introductoryLevelGroups : _loopableLevelGroups;
    if (!intro) {
        const int loopable = LoopableLevelsCount();
        // Without loopable levels the index cannot be served (and must not divide by zero).
        if (loopable <= 0)
            throw std::runtime_error(fmt::format(
                "World <b>{0}</b> has no loopable level for level index <b>{1}</b>.", _name, levelIndex));
        // With 3 introductory and 4 loopable levels, index 9 becomes (9 - 3) % 4 = 2, the third
        // loopable level.
        levelIndex = (levelIndex - introductory) % loopable;
    }
    std::vector<ILevelProvider*> providers;
    providers.reserve(groups.size());
    // Unset groups are passed on as null to be skipped in the lookup.
    for (const auto& group : groups) providers.push_back(group.get());
    ILevelProvider& provider = LevelManagementUtility::GetLevelProvider(levelIndex, providers);
    provider.GetLevelNonAlloc(LevelManagementUtility::Normalize(levelIndex, providers), result);
    // Wraps the whole list, so sections already in result before the call would end up inside the
    // wrapper too; LevelBuilder clears its list first.
    _wrapper.Wrap(result);
}

// The text is a snapshot of the counts and stays as it is until the next call.
void World::Refresh() {
    const int introductory = IntroductoryLevelsCount(), loopable = LoopableLevelsCount();
    _levelCountInfo =
        fmt::format("Introductory Level Count: {}\nLoopable Level Count: {}\nTotal Level Count: {}",
                    introductory, loopable, introductory + loopable);
}

}  // namespace Orlemby::LevelManagement
