/*
 * Walks a list of providers once to find both who serves a running index and the index local to
 * that provider; the two public functions each return one half of that result.
 */
#include "toolkit/level_management/LevelManagementUtility.h"

#include <stdexcept>
#include <utility>

namespace Orlemby::LevelManagement {

namespace {
// With counts 3, 2 and 4, index 4 becomes 1 after the first provider and is served by the second
// as its level 1. Index 12 reaches the last as 7, since the last count is not checked.
std::pair<ILevelProvider*, int> Resolve(int levelIndex, std::span<ILevelProvider* const> providers) {
    if (providers.empty()) throw std::invalid_argument("No level provider to serve the level index");
    for (size_t i = 0; i + 1 < providers.size(); ++i) {
        const int count = providers[i] ? providers[i]->LevelsCount() : 0;
        if (levelIndex < count) return {providers[i], levelIndex};
        levelIndex -= count;
    }
    return {providers.back(), levelIndex};
}
}  // namespace

ILevelProvider& LevelManagementUtility::GetLevelProvider(int levelIndex,
                                                         std::span<ILevelProvider* const> providers) {
    ILevelProvider* provider = Resolve(levelIndex, providers).first;
    if (!provider) throw std::invalid_argument("Invalid level provider reference");
    return *provider;
}

int LevelManagementUtility::Normalize(int levelIndex, std::span<ILevelProvider* const> providers) {
    return Resolve(levelIndex, providers).second;
}

}  // namespace Orlemby::LevelManagement
