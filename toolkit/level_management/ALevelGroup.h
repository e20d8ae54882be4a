#pragma once
// A run of levels: maps a group-local level index to a level rule and wraps every level.

#include "engine/core/Fields.h"
#include "toolkit/level_management/ILevelProvider.h"
#include "toolkit/level_management/LevelRule.h"
#include "toolkit/level_management/LevelWrapperRule.h"

namespace Orlemby::LevelManagement {

class ALevelGroup : public Engine::Asset, public ILevelProvider {
public:
    // An index outside the group throws std::runtime_error("Invalid level index <b>i</b> for
    // group <b>name</b>."). A section rule without its section or bucket is logged as an error:
    // in the level rule the group then adds nothing and skips its wrapper; in the wrapper the
    // wrapping stops where it failed. Other errors pass through.
    void GetLevelNonAlloc(int levelIndex, SectionList& result) override;

protected:
    virtual LevelRule& GetLevelRule(int levelIndex) = 0;

private:
    friend class LevelAssetLoader;

    LevelWrapperRule _wrapper;
};

}  // namespace Orlemby::LevelManagement
