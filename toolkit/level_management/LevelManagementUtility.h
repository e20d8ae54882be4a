#pragma once

#include <span>

#include "toolkit/level_management/ILevelProvider.h"

namespace Orlemby::LevelManagement {

// The provider that serves a running index over a list of providers, and the index local to
// it. Providers before the last take the index while it is below their count; the last one
// takes whatever remains. An unset provider counts as zero levels. An empty list, or an unset
// provider chosen, throws std::invalid_argument.
class LevelManagementUtility final {
public:
    LevelManagementUtility() = delete;

    static ILevelProvider& GetLevelProvider(int levelIndex, std::span<ILevelProvider* const> providers);
    static int Normalize(int levelIndex, std::span<ILevelProvider* const> providers);
};

}  // namespace Orlemby::LevelManagement
