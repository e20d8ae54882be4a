/*
 * Builds a level in two stages, the level's own rule and then the wrapper, each with its own catch
 * so that the log tells which one failed.
 */
#include "toolkit/level_management/ALevelGroup.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "toolkit/level_management/LevelSectionRuleException.h"

namespace Orlemby::LevelManagement {

void ALevelGroup::GetLevelNonAlloc(int levelIndex, SectionList& result) {
    // Stands outside the try blocks, so a bad index reaches the caller instead of the log.
    if (levelIndex < 0 || levelIndex >= LevelsCount())
        throw std::runtime_error(
            fmt::format("Invalid level index <b>{0}</b> for group <b>{1}</b>.", levelIndex, AssetName()));
    try {
        GetLevelRule(levelIndex).GetSections(result);
    } catch (const LevelSectionRuleException& e) {
        Engine::Log::Error(fmt::format("{0} in level group <b>{1}</b> at level index <b>{2}</b>.", e.what(),
                                       AssetName(), levelIndex));
        // Without this return the wrapper would still add its sections for a level whose own rule
        // failed.
        return;
    }
    try {
        _wrapper.Wrap(result);
    } catch (const LevelSectionRuleException& e) {
        Engine::Log::Error(std::string(e.what()) + " in wrap rules in level group <b>" + AssetName() +
                           "</b>.");
    }
}

}  // namespace Orlemby::LevelManagement
